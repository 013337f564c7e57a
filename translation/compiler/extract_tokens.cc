#include "compiler/extract_tokens.h"

#include <charconv>
#include <vector>

#include "compiler/line_reader.h"

namespace obc::compiler {

namespace {

bool IsTokenDelimiter(char c) {
  switch (c) {
    case '[':
    case ']':
    case ';':
    case ',':
    case '<':
    case '>':
    case ':':
    case '#':
    case '{':
    case '}':
    case '@':
    case '(':
    case ')':
    case '&':
      return true;
    default:
      return false;
  }
}

bool IsDigits(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Decimal digits as a 32-bit value; longer numbers keep their low bits.
int32_t NumberValue(std::string_view digits) {
  uint32_t value = 0;
  for (char c : digits) value = value * 10u + static_cast<uint32_t>(c - '0');
  return static_cast<int32_t>(value);
}

struct Piece {
  std::string_view text;
  int column = 0;
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class Tokenizer {
 public:
  Tokenizer(const StringTable& strings, SymbolTable* symbols)
      : strings_(strings), symbols_(symbols) {}

  void Line(std::string_view content);
  std::vector<Piece> pieces_;  // the current line's words, reused
  void SetPosition(const SourcePosition& position) { position_ = position; }
  std::string& output() { return output_; }

 private:
  void Emit(const char* kind, int32_t value, std::string_view text, int column);
  void EmitString(std::string_view digits, std::size_t index, int column);
  void EmitError(std::string_view word, int kind, int column);
  void AppendPosition(int column);
  // Classifies pieces[i]; returns how many pieces it took.
  std::size_t Classify(const std::vector<Piece>& pieces, std::size_t i);

  const StringTable& strings_;
  SymbolTable* symbols_;
  SourcePosition position_;
  bool first_word_ = true;
  std::string output_;
};

// The token stream is the largest text of a compile (a line per token), so
// its lines are appended piece by piece without temporaries.
void AppendNumber(std::string* out, int64_t value, int width) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  const std::size_t length = static_cast<std::size_t>(end.ptr - digits);
  const bool negative = value < 0;
  if (negative) *out += '-';
  const std::size_t shown = length - (negative ? 1 : 0);
  if (static_cast<std::size_t>(width) > shown) {
    out->append(static_cast<std::size_t>(width) - shown, '0');
  }
  out->append(digits + (negative ? 1 : 0), shown);
}

void Tokenizer::AppendPosition(int column) {
  output_ += " [";
  output_ += position_.file;
  output_ += ';';
  AppendNumber(&output_, position_.line, 0);
  output_ += ',';
  AppendNumber(&output_, column, 0);
  output_ += "]\n";
}

void Tokenizer::Emit(const char* kind, int32_t value, std::string_view text, int column) {
  output_ += '_';
  output_ += kind;
  output_ += '(';
  AppendNumber(&output_, value, 5);
  output_ += ") {";
  output_.append(text);
  output_ += '}';
  AppendPosition(column);
}

void Tokenizer::EmitString(std::string_view digits, std::size_t index, int column) {
  output_ += "_string(";
  output_.append(digits);
  output_ += ") {";
  for (char c : strings_.at(index)) {
    const unsigned char byte = static_cast<unsigned char>(c);
    output_ += byte < 32 && byte != 27 ? '\xFF' : c;
  }
  output_ += '}';
  AppendPosition(column);
}

void Tokenizer::EmitError(std::string_view word, int kind, int column) {
  output_ += "ERROR: ";
  output_.append(word);
  output_ += " is not an allowed token (";
  AppendNumber(&output_, kind, 0);
  output_ += ')';
  AppendPosition(column);
}

std::size_t Tokenizer::Classify(const std::vector<Piece>& pieces, std::size_t i) {
  std::string_view word = pieces[i].text;
  const int column = pieces[i].column;
  if (first_word_) {
    first_word_ = false;
    // A byte-order mark that survived into the text: skipped, also when it
    // is glued to the first word.
    if (word.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      word.remove_prefix(kByteOrderMark.size());
      if (word.empty()) return 1;
    }
  }
  if (const int cell = BrailleSymbolValue(word); cell >= 0) {
    Emit("braill", cell, word, column);
    return 1;
  }
  if (IsDigits(word)) {
    Emit("number", NumberValue(word), word, column);
    return 1;
  }
  if (const int reserved = symbols_->FindReserved(word); reserved >= 0) {
    Emit("reserv", reserved, word, column);
    return 1;
  }
  if (IsLetter(word[0])) {
    Emit("identi", symbols_->AddIdentifier(word), word, column);
    return 1;
  }
  if (word == "_string" && i + 3 < pieces.size() && pieces[i + 1].text == "(" &&
      IsDigits(pieces[i + 2].text) && pieces[i + 3].text == ")") {
    const std::string_view digits = pieces[i + 2].text;
    const uint32_t index = static_cast<uint32_t>(NumberValue(digits));
    if (digits.size() <= 9 && index < strings_.size()) {
      EmitString(digits, index, column);
      return 4;
    }
  }
  const bool after_colon = i > 0 && pieces[i - 1].text == ":";
  const std::size_t mark = word.find_first_of("*!");
  if (after_colon && word[0] >= '0' && word[0] <= '9') {
    if (mark == std::string_view::npos) {
      EmitError(word, 1, column);
    } else if (!IsDigits(word.substr(0, mark))) {
      EmitError(word, 4, column);
    } else if (const int sign = symbols_->FindReserved(word.substr(mark)); sign < 0) {
      EmitError(word, 3, column);
    } else {
      Emit("number", NumberValue(word.substr(0, mark)), word.substr(0, mark), column);
      Emit("reserv", sign, word.substr(mark), column);
    }
    return 1;
  }
  EmitError(word, after_colon && mark != std::string_view::npos ? 2 : 5, column);
  return 1;
}

void Tokenizer::Line(std::string_view content) {
  std::vector<Piece>& pieces = pieces_;
  pieces.clear();
  std::size_t i = 0;
  while (i < content.size()) {
    while (i < content.size() && (content[i] == ' ' || content[i] == '\t' || content[i] == '=')) {
      ++i;
    }
    const std::size_t start = i;
    while (i < content.size() && content[i] != ' ' && content[i] != '\t' && content[i] != '=') {
      ++i;
    }
    const int column = static_cast<int>(start);
    std::size_t piece = start;
    for (std::size_t k = start; k < i; ++k) {
      if (!IsTokenDelimiter(content[k])) continue;
      if (k > piece) pieces.push_back({content.substr(piece, k - piece), column});
      if (content[k] != ',') pieces.push_back({content.substr(k, 1), column});
      piece = k + 1;
    }
    if (i > piece) pieces.push_back({content.substr(piece, i - piece), column});
  }
  for (std::size_t k = 0; k < pieces.size();) k += Classify(pieces, k);
}

}  // namespace

int BrailleSymbolValue(std::string_view word) {
  if (word.empty() || word[0] != 'p') return -1;
  int cell = 0;
  for (char c : word.substr(1)) {
    if (c < '1' || c > '8') return -1;
    cell |= 1 << (c - '1');
  }
  return cell;
}

std::optional<std::string> ExtractTokens(std::string_view text, const StringTable& strings,
                                         SymbolTable* symbols, StageProgress* progress) {
  Tokenizer tokenizer(strings, symbols);
  tokenizer.output().reserve(text.size() * 4);
  LineReader reader(text);
  Line line;
  SourcePosition marker;
  while (reader.ReadLine(kWorkLineLimit, &line)) {
    if (progress != nullptr && !progress->LineRead(reader.position())) return std::nullopt;
    std::string_view content = line.text;
    if (content.empty() || content[0] == '-' || content[0] == '\n' || content[0] == '\r') continue;
    content = content.substr(0, content.find_first_of("\r\n"));
    if (ParsePositionMarker(content, &marker)) {
      tokenizer.SetPosition(marker);
      continue;
    }
    tokenizer.Line(content);
  }
  return std::move(tokenizer.output());
}

namespace {

// Where the position part " [FILE;LINE,COLUMN]" of a token line starts. The
// file name may itself hold " [" (it is an include line's name), so the
// part is found from the token's side: an ERROR line's word and the text of
// a braille, number, reserved or identifier token are words without blanks;
// a string's text may hold anything, so there the last "} [" counts.
std::size_t PositionStart(std::string_view line) {
  if (line.substr(0, 7) == "ERROR: ") {
    constexpr std::string_view kTail = " is not an allowed token (";
    const std::size_t tail = line.find(kTail, 7);
    if (tail == std::string_view::npos) return std::string_view::npos;
    const std::size_t open = tail + kTail.size() + 2;  // digit and ")"
    return line.substr(open, 2) == " [" ? open : std::string_view::npos;
  }
  if (line.substr(0, 7) == "_string") return line.rfind("} [");
  const std::size_t brace = line.find(" {");
  if (brace == std::string_view::npos) return std::string_view::npos;
  return line.find("} [", brace);
}

}  // namespace

bool ParseTokenLine(std::string_view line, Token* token) {
  *token = Token{};
  line = WithoutLineEnd(line);
  // The position part: " [FILE;LINE,COLUMN]" at the end.
  if (line.empty() || line.back() != ']') return false;
  std::size_t open = PositionStart(line);
  if (open == std::string_view::npos) return false;
  if (line[open] == '}') ++open;  // the brace belongs to the token's text
  const std::string_view where = line.substr(open + 2, line.size() - open - 3);
  const std::size_t comma = where.rfind(',');
  const std::size_t semicolon = comma == std::string_view::npos ? comma : where.rfind(';', comma);
  if (comma == std::string_view::npos || semicolon == std::string_view::npos) return false;
  const std::string_view line_text = where.substr(semicolon + 1, comma - semicolon - 1);
  const std::string_view column_text = where.substr(comma + 1);
  if (!IsDigits(line_text) || !IsDigits(column_text)) return false;
  token->position.file.assign(where.substr(0, semicolon));
  token->position.line = NumberValue(line_text);
  token->column = NumberValue(column_text);
  const std::string_view head = line.substr(0, open);
  if (head.substr(0, 7) == "ERROR: ") {
    constexpr std::string_view kTail = " is not an allowed token (";
    const std::size_t tail = head.find(kTail, 7);
    if (tail == std::string_view::npos || head.size() != tail + kTail.size() + 2 ||
        head.back() != ')') {
      return false;
    }
    token->kind = TokenKind::kError;
    token->text.assign(head.substr(7, tail - 7));
    token->value = head[tail + kTail.size()] - '0';
    return true;
  }
  // "_kind(VALUE) {TEXT}"
  if (head.size() < 12 || head[0] != '_' || head[7] != '(' || head.back() != '}') return false;
  const std::size_t close = head.find(") {", 8);
  if (close == std::string_view::npos) return false;
  // A number beyond 32 bits keeps its low bits and may show as negative.
  std::string_view digits = head.substr(8, close - 8);
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  if (!IsDigits(digits)) return false;
  const std::string_view kind = head.substr(1, 6);
  if (kind == "braill") {
    token->kind = TokenKind::kBraille;
  } else if (kind == "number") {
    token->kind = TokenKind::kNumber;
  } else if (kind == "reserv") {
    token->kind = TokenKind::kReserved;
  } else if (kind == "identi") {
    token->kind = TokenKind::kIdentifier;
  } else if (kind == "string") {
    token->kind = TokenKind::kString;
  } else {
    return false;
  }
  token->value = NumberValue(digits);
  if (negative) token->value = static_cast<int32_t>(0u - static_cast<uint32_t>(token->value));
  token->text.assign(head.substr(close + 3, head.size() - close - 4));
  return true;
}

}  // namespace obc::compiler
