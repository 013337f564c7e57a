// Export of the file conversion: the whole file with the last handle, cells
// at-coded, both outputs broken at the caller's width.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>

#include "engine/cell_output_format.h"
#include "engine/file_conversion.h"
#include "engine/line_conversion.h"
#include "frame/library_state.h"
#include "obc64/obc64.h"

namespace {

// The callback counts in 32 bits; larger files report their last 2 GiB as
// the end instead of wrapping round to negative positions.
int32_t Clamp32(uint64_t value) {
  return static_cast<int32_t>(
      std::min<uint64_t>(value, static_cast<uint64_t>(std::numeric_limits<int32_t>::max())));
}

}  // namespace

extern "C" {

OBC_EXPORT int32_t ObcConvertFile(const char* input_path, const char* text_path,
                                  const char* cell_path, ObcProgressCallback callback,
                                  int32_t user_value, int32_t form_feeds, int32_t width) {
  try {
    if (input_path == nullptr || text_path == nullptr || cell_path == nullptr || width < 1) {
      return 0;
    }
    obc::FileConversion request;
    request.input_path = input_path;
    request.text_path = text_path;
    request.cell_path = cell_path;
    request.width = static_cast<std::size_t>(width);
    obc::CellFormat format;
    format.kind = obc::CellFormat::Kind::kAtCoded;
    const bool feeds = form_feeds != 0;
    const obc::LineTranslator translate = [&](std::string_view line, std::string* text,
                                              std::string* cells) {
      obc::LineOutputs out;
      obc::ConvertLine(obc::State().last_handle, line, true, true, format, feeds, true, &out);
      *text = std::move(out.text);
      *cells = std::move(out.cells);
    };
    obc::FileProgress progress;
    if (callback != nullptr && user_value != 0) {
      progress = [&](uint64_t read, uint64_t total) {
        return callback(Clamp32(read), Clamp32(total), user_value) != 0;
      };
    }
    const obc::Result<obc::FileConversionResult> result =
        obc::ConvertFile(request, translate, progress);
    return result.ok() && *result == obc::FileConversionResult::kDone ? 1 : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // extern "C"
