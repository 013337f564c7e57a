// For the fuzz targets that load tables: the filters the loader prepares
// change nothing. A second handle of the same table without its context
// filters, where every rule is tried, must translate fixed lines the same
// and leave the same options word.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/cell_output_format.h"
#include "engine/line_conversion.h"
#include "engine/prepared_table.h"
#include "engine/translation_handle.h"

namespace fuzzing {

inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz target: %s\n", what);
  std::abort();
}

// A handle of the table `bytes`, with the same bytes as an exception list
// on top; nullptr when the table does not load.
inline obc::TranslationHandle* LoadWithList(const std::string& bytes) {
  obc::TranslationHandle* handle =
      obc::LoadTableBytes(nullptr, "/fuzz/table.obk", bytes, "x.obk $00000000", obc::kLoadRuleFile);
  if (handle != nullptr) {
    obc::LoadTableBytes(handle, "/fuzz/list.obk", bytes, nullptr, obc::kLoadExceptionList);
  }
  return handle;
}

// Takes the context filters away from every table of `handle`, which owns
// its tables: then every rule is tried.
inline void DropContextFilters(obc::TranslationHandle* handle) {
  for (const auto& table : handle->tables) {
    const_cast<obc::PreparedTable*>(table.get())->context_filters = obc::ContextFilters{};
  }
}

// Translates the fixed lines with `handle` and with a second handle of the
// same bytes without context filters, in both line calls; aborts where
// they differ.
inline void TranslateWithAndWithoutFilters(obc::TranslationHandle* handle,
                                           const std::string& bytes) {
  obc::TranslationHandle* tried = LoadWithList(bytes);
  Require(tried != nullptr, "the same table loads once and not twice");
  DropContextFilters(tried);
  static const char* const kLines[] = {"the quick brown fox and 123 xky =k qq\n",
                                       "",
                                       "\n",
                                       "\f  \n\fab",
                                       "\xC3\xA9\xE2\x82\xAC\x1b\x41 e",
                                       "(\"Don't\" -- she said -- 'in the end'.)"};
  obc::CellFormat unicode;
  unicode.kind = obc::CellFormat::Kind::kUnicodeBraille;
  obc::LineOutputs out, same;
  for (const char* line : kLines) {
    for (int call = 0; call < 2; ++call) {
      auto translate = [&](obc::TranslationHandle* h, obc::LineOutputs* o) {
        if (call == 0) {
          obc::ConvertLine(h, line, true, true, obc::CellFormat{}, true, true, o);
        } else {
          obc::ConvertLineUtf8(h, line, true, true, unicode, false, true, o);
        }
      };
      const uint32_t options = obc::State().options_word;
      translate(handle, &out);
      const uint32_t after = obc::State().options_word;
      obc::State().options_word = options;
      translate(tried, &same);
      Require(out.text == same.text && out.cells == same.cells,
              "the context filters change a translation");
      Require(obc::State().options_word == after, "the context filters change the options word");
    }
  }
  obc::CloseHandle(tried);
}

}  // namespace fuzzing
