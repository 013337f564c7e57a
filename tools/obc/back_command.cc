// obc back: turns braille back into print, cell by cell, through a rule
// table's braille maps.
#include <istream>
#include <memory>
#include <ostream>

#include "base/utf8.h"
#include "commands.h"
#include "engine/cell_conversion.h"
#include "engine/line_conversion.h"
#include "frame/library_state.h"
#include "tables/translation_handle.h"

namespace obc::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: obc back -t TABLE [TEXT ...]\n"
    "\n"
    "Turns each TEXT of braille (UTF-8) back into print, cell by cell, with the\n"
    "braille maps of the compiled rule table TABLE; without TEXT, reads standard\n"
    "input line by line. Braille is read as Unicode braille (U+2800 + cell) or as\n"
    "at-coded cells (\"@\" blank, 0x40 + cell); a blank is a blank cell. Other\n"
    "characters and cells that the table gives no character are left out.\n"
    "\n"
    "Options:\n"
    "  -t, --table TABLE  the compiled rule table\n";

struct HandleCloser {
  void operator()(TranslationHandle* h) const { CloseHandle(h); }
};

std::string Back(const TranslationHandle& handle, std::string_view line) {
  const LoadedTable& table = *handle.first();
  std::string bytes;
  for (std::size_t i = 0; i < line.size();) {
    const utf8::Decoded d = utf8::DecodeOne(line.substr(i));
    const std::size_t length = d.length == 0 ? 1 : d.length;
    i += length;
    int cell = -1;
    int mode = 0;
    if (d.length == 3 && d.code_point >= 0x2800 && d.code_point <= 0x28FF) {
      cell = static_cast<int>(d.code_point - 0x2800);
      mode = kModeEightDot;
    } else if (d.length == 1 && d.code_point == ' ') {
      cell = 0;
    } else if (d.length == 1 && d.code_point >= 0x40 && d.code_point <= 0x7F) {
      cell = static_cast<int>(d.code_point - 0x40);
    }
    if (cell < 0) continue;
    bytes.append(CellToCharacter(table.cells, static_cast<uint8_t>(cell), mode));
  }
  return TableBytesToUtf8(handle, bytes);
}

int RunBack(std::span<const std::string> args, Streams& io) {
  const Arguments a(args, {"-t", "--table"});
  if (!a.error().empty()) return UsageError(kBackCommand, a.error(), io);
  const std::optional<std::string> table = a.Value({"-t", "--table"});
  if (!table) return UsageError(kBackCommand, "expected -t TABLE", io);
  std::unique_ptr<TranslationHandle, HandleCloser> handle(
      LoadTable(nullptr, table->c_str(), nullptr, kLoadRuleFile));
  if (State().last_handle == handle.get()) State().last_handle = nullptr;
  if (handle == nullptr) {
    io.err << "obc back: " << *table << ": not a rule table that can be loaded\n";
    return kExitFailure;
  }
  if (!a.positionals().empty()) {
    for (const std::string& text : a.positionals()) io.out << Back(*handle, text) << "\n";
  } else {
    for (std::string line; std::getline(io.in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      io.out << Back(*handle, line) << "\n";
    }
  }
  return io.out.good() ? kExitSuccess : kExitFailure;
}

}  // namespace

const Command kBackCommand = {"back", "turn braille back into print with a rule table", kUsage,
                              RunBack};

}  // namespace obc::cli
