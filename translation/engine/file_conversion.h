// Translation of a whole text file into two files kept line for line in
// step: the braille text and the at-coded braille cells, both broken into
// lines of a given width.
//
// Input lines end at CR LF only (stored as one line feed); a bare line feed
// stays inside its line, and a line is cut after 1023 bytes. (The tool can
// ask for lines that end at a line feed instead, and for CR LF line ends in
// the outputs.) After each input line the file with fewer new output lines
// gets empty lines, so line n of one file always belongs to line n of the
// other.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "engine/line_conversion.h"
#include "engine/translation_handle.h"

namespace obc {

// Translates one input line into its braille text and at-coded cells, into
// `out` (empty when called).
using LineTranslator = std::function<void(std::string_view line, LineOutputs* out)>;

// Told the bytes read so far and the input's size after every input line,
// and once more with 0 read at the end; false stops the conversion.
using FileProgress = std::function<bool(uint64_t read, uint64_t total)>;

struct FileConversion {
  std::string input_path;
  std::string text_path;
  std::string cell_path;
  std::size_t width = 40;  // REQUIRES: >= 1
  // Input lines end at a line feed (given on as it is, a CR before it kept
  // in the line) instead of at CR LF.
  bool line_feed_lines = false;
  // The output lines end with CR LF instead of a line feed.
  bool crlf_output = false;
};

enum class FileConversionResult {
  kDone,
  kStopped,  // the progress callback said stop; the outputs hold what was written
};

// The line conversion of `handle` (null: nothing) as a LineTranslator: the
// braille text and the at-coded cells, the line flag set, form feeds merged
// when asked.
LineTranslator HandleLineTranslator(TranslationHandle* handle, bool form_feeds);

// Converts the file. A file that cannot be opened gives an IO error, and then
// nothing has been written: an output that existed before is left as it was.
Result<FileConversionResult> ConvertFile(const FileConversion& request,
                                         const LineTranslator& translate,
                                         const FileProgress& progress);

}  // namespace obc
