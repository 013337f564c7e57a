// obc translate: translates text into braille with a rule table.
#include <charconv>
#include <istream>
#include <memory>
#include <ostream>

#include "brf_pages.h"
#include "commands.h"
#include "engine/cell_output_format.h"
#include "engine/line_conversion.h"
#include "frame/library_state.h"
#include "rule_source_compile.h"
#include "tables/translation_handle.h"

namespace obc::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: obc translate -t TABLE [--exceptions LIST] [--options OPTIONS]\n"
    "                     [--format unicode|cells|text|brf] [--width N] [--lines N]\n"
    "                     [TEXT ...]\n"
    "\n"
    "Translates each TEXT (UTF-8) into braille with the rule table TABLE, one\n"
    "output line per TEXT; without TEXT, reads standard input line by line and\n"
    "writes one output line per input line. TABLE is a compiled table (.obk) or\n"
    "a rule source, which is then compiled first (its compile log goes to\n"
    "standard error).\n"
    "\n"
    "Options:\n"
    "  -t, --table TABLE  the rule table or its source\n"
    "  --exceptions LIST  a compiled exception list loaded on top of the table\n"
    "  --options OPTIONS  parameters and options word, as in a rule file\n"
    "                     specification: @1=\"value\" $0000000F\n"
    "  --format FORMAT    unicode: Unicode braille, a blank cell as a space\n"
    "                     (the default); cells: at-coded cells (0x40 + cell);\n"
    "                     text: the braille text the rules write; brf: North\n"
    "                     American braille ASCII, each TEXT a paragraph broken\n"
    "                     at blank cells, in pages separated by form feeds\n"
    "  --width N          brf: cells per line, at least 1 (default 40)\n"
    "  --lines N          brf: lines per page, at least 1 (default 25)\n";

// A positive count option; false when it is given but is no such number.
bool CountOption(const Arguments& a, std::string_view name, std::size_t* value) {
  const std::optional<std::string> text = a.Value({name});
  if (!text) return true;
  std::size_t n = 0;
  const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
  if (ec != std::errc() || end != text->data() + text->size() || n < 1) return false;
  *value = n;
  return true;
}

struct HandleCloser {
  void operator()(TranslationHandle* h) const {
    if (State().last_handle == h) State().last_handle = nullptr;
    CloseHandle(h);
  }
};

int RunTranslate(std::span<const std::string> args, Streams& io) {
  const Arguments a(
      args, {"-t", "--table", "--exceptions", "--options", "--format", "--width", "--lines"});
  if (!a.error().empty()) return UsageError(kTranslateCommand, a.error(), io);
  const std::optional<std::string> table = a.Value({"-t", "--table"});
  if (!table) return UsageError(kTranslateCommand, "expected -t TABLE", io);
  const std::string format_name = a.Value({"--format"}).value_or("unicode");
  CellFormat format;
  bool want_cells = true;
  if (format_name == "unicode") {
    format.kind = CellFormat::Kind::kUnicodeBraille;
  } else if (format_name == "cells") {
    format.kind = CellFormat::Kind::kAtCoded;
  } else if (format_name == "text") {
    want_cells = false;
  } else if (format_name == "brf") {
    format.kind = CellFormat::Kind::kTable;
    format.table = BrfCharacters().data();
  } else {
    return UsageError(kTranslateCommand, "unknown format " + format_name, io);
  }
  std::size_t width = 40, lines = 25;
  if (!CountOption(a, "--width", &width) || !CountOption(a, "--lines", &lines)) {
    return UsageError(kTranslateCommand, "--width and --lines need a number of at least 1", io);
  }
  BrfPages pages(width, lines);
  const bool brf = format_name == "brf";
  const std::optional<std::string> options = a.Value({"--options"});
  const TableFromPath compiled(*table, io);
  if (!compiled.table()) {
    io.err << "obc translate: " << *table << ": the rule source did not compile\n";
    return kExitFailure;
  }
  std::unique_ptr<TranslationHandle, HandleCloser> handle(LoadTable(
      nullptr, compiled.table()->c_str(), options ? options->c_str() : nullptr, kLoadRuleFile));
  if (handle == nullptr) {
    io.err << "obc translate: " << *table << ": not a rule table that can be loaded\n";
    return kExitFailure;
  }
  if (const std::optional<std::string> list = a.Value({"--exceptions"})) {
    if (LoadTable(handle.get(), list->c_str(), nullptr, kLoadExceptionList) == nullptr) {
      io.err << "obc translate: " << *list << ": not an exception list that can be loaded\n";
      return kExitFailure;
    }
  }
  LineOutputs out;
  auto translate = [&](const std::string& line) {
    ConvertLineUtf8(handle.get(), line, !want_cells, want_cells, format, false, true, &out);
    if (brf) {
      std::string page_text;
      pages.AddParagraph(out.cells, &page_text);
      io.out << page_text;
      return;
    }
    io.out << (want_cells ? out.cells : out.text) << "\n";
  };
  if (!a.positionals().empty()) {
    for (const std::string& text : a.positionals()) translate(text);
  } else {
    for (std::string line; std::getline(io.in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      translate(line);
    }
  }
  return io.out.good() ? kExitSuccess : kExitFailure;
}

}  // namespace

const Command kTranslateCommand = {"translate", "translate text into braille with a rule table",
                                   kUsage, RunTranslate};

}  // namespace obc::cli
