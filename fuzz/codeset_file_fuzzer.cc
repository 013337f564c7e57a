// The codeset.dat reader on damaged files: every code set the image's index
// names, and those of the catalogue, are looked up and loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/little_endian.h"
#include "codesets/codeset_catalogue.h"
#include "codesets/codeset_converter.h"
#include "codesets/codeset_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  obc::codesets::MemoryByteSource source(obc::le::ByteView(data, size));
  if (const auto records = obc::codesets::ReadCodeSetRecords(source)) {
    // Each lookup reads the whole index, as a caller's one lookup does: a
    // damaged index of tens of thousands of entries looked up entry by
    // entry would take the harness quadratic time. A real file holds some
    // seventy code sets; the first 256 entries are looked up.
    constexpr std::size_t kLookups = 256;
    for (std::size_t i = 0; i < records->size() && i < kLookups; ++i) {
      (void)obc::codesets::LoadCodeSetFrom(source, (*records)[i].id);
    }
  }
  for (int32_t id : {0, 128, 1252, 932, 65001, 1200}) {
    const auto tables = obc::codesets::LoadCodeSetFrom(source, id);
    if (tables == nullptr) continue;
    // Whatever a damaged file holds, loaded tables must convert safely.
    const auto utf8 = obc::codesets::LoadCodeSetFrom(source, 65001);
    if (utf8 == nullptr) continue;
    const char text[] = "a\x1B\xE9\x82\xA0\xFF";
    if (!obc::codesets::ConvertCodeSet(*tables, *utf8, text, '?')) std::abort();
    if (!obc::codesets::ConvertCodeSet(*utf8, *tables, "a\xC3\xA9\xE3\x81\x82", '?')) std::abort();
  }
  return 0;
}
