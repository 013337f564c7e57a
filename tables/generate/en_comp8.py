#!/usr/bin/env python3
"""Writes tables/en-comp8.txt, the rule source, from the code's tables below.

Edit this file rather than the rule source, then run
    python3 tables/generate/en_comp8.py > tables/en-comp8.txt
"""
NA = {' ': '', '!': '2346', '"': '5', '#': '3456', '$': '1246', '%': '146', '&': '12346', "'": '3',
      '(': '12356', ')': '23456', '*': '16', '+': '346', ',': '6', '-': '36', '.': '46', '/': '34',
      '0': '356', '1': '2', '2': '23', '3': '25', '4': '256', '5': '26', '6': '235', '7': '2356',
      '8': '236', '9': '35', ':': '156', ';': '56', '<': '126', '=': '123456', '>': '345',
      '?': '1456', '@': '4', '[': '246', '\\': '1256', ']': '12456', '^': '45', '_': '456'}
for c, d in zip('ABCDEFGHIJKLMNOPQRSTUVWXYZ', ['1', '12', '14', '145', '15', '124', '1245', '125', '24', '245', '13', '123', '134', '1345', '135', '1234', '12345', '1235', '234', '2345', '136', '1236', '2456', '1346', '13456', '1356']):
    NA[c] = d
def cell(code):
    """The 8-dot cell of a character code 0-255."""
    low = code & 0x7F
    if 0x20 <= low < 0x40:
        base, extra = NA[chr(low)], ''
    elif 0x40 <= low < 0x60:
        base, extra = NA[chr(low)], '7'
    elif 0x60 <= low < 0x80:
        base, extra = NA[chr(low - 0x20)], ''
    else:
        base, extra = NA[chr(low + 0x40)], '78'
    if code & 0x80:
        extra = ''.join(sorted(set(extra) ^ {'8'}))
    return 'p' + ''.join(sorted(base + extra))
out = ['-==========================================',
       '-Description: 8-dot computer braille, North American code',
       '-Language: English',
       '-Version: 1.0',
       '-==========================================',
       '- Written by tables/generate/en_comp8.py: edit that, not this file.',
       '- One cell per character, for code and file names. The characters',
       '- 32 to 95 take the North American six-dot computer cells, with dot 7 for',
       '- 64 to 95 (capitals and @ [ \\ ] ^ _); 96 to 127 take the six-dot cells of',
       '- the column below them without dot 7 (lowercase letters, ` { | } ~ and',
       '- DEL); control characters take the cells of 64 to 95 with dot 8 (dot 7',
       '- dropped), and the characters 128 to 255 those of 0 to 127 with dot 8',
       '- switched over. Line feed and form feed keep their line and page escapes.',
       'charset = 65001',
       'braille p12345678 "~"', 'default = p12345678', '']
for code in range(256):
    if code in (0, 1, 2, 10, 12, 27):
        continue
    ch = chr(code)
    if ch == '\\':
        lit = '"\\\\"'
    elif ch == '"':
        lit = '"\\""'
    elif code < 32 or 0x7F <= code < 0xA0:
        lit = '"\\h%02x"' % code if code < 0x80 else '"\\h%02x\\h%02x"' % (0xC0 | code >> 6, 0x80 | code & 0x3F)
    else:
        lit = '"' + ch + '"'
    out.append('< ; %s ; ; %s >' % (lit, cell(code)))
print('\n'.join(out))
