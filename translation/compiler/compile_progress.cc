#include "compiler/compile_progress.h"

#include <algorithm>
#include <limits>

namespace obc::compiler {

namespace {

// The callback takes 32-bit values; a total beyond them (a source of more
// than about 120 MB) is passed saturated rather than wrapped.
int32_t To32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void CompileProgress::ForgetCallback() { callback_ = nullptr; }

void CompileProgress::ForgetHighest() {
  highest_per_mille_ = 0;
  last_position_ = 0;
}

void CompileProgress::StartPhase(int32_t steps, std::size_t stream_size, ProgressCallback callback,
                                 int32_t user_value) {
  steps_ = steps;
  step_ = 0;
  has_stream_ = true;
  stream_size_ = stream_size;
  callback_ = callback;
  user_value_ = user_value;
  last_position_ = 0;
}

int32_t CompileProgress::Report(int32_t step, std::size_t position) {
  if (callback_ == nullptr || !has_stream_) return 1;
  if (step > 0) step_ = step;
  const int64_t size = static_cast<int64_t>(stream_size_);
  const int64_t total = static_cast<int64_t>(steps_) * size;
  if (step_ >= steps_) return callback_(To32(total), To32(total), user_value_);
  if (total == 0) return 0;
  const int64_t reached = step_ * size + static_cast<int64_t>(position) + 1;
  const int64_t per_mille = reached * 1000 / total;
  int64_t passed = 0;
  if (per_mille >= highest_per_mille_) {
    highest_per_mille_ = per_mille;
    passed = reached;
  } else {
    passed = highest_per_mille_ * total / 1000;
  }
  // Within one per-mille a later stage may stand at a lower position than
  // the last one passed (its own input starts again at 0); keep the meter
  // from moving back by that remainder too.
  passed = std::max(passed, last_position_);
  last_position_ = passed;
  return callback_(To32(passed), To32(total), user_value_);
}

int32_t CompileProgress::Command(int32_t command, std::string_view stream, std::size_t position,
                                 ProgressCallback callback, int32_t user_value) {
  if (command == kForgetCallback) {
    ForgetCallback();
    return 1;
  }
  if (command == kForgetHighest) {
    ForgetHighest();
    return 1;
  }
  if (command < 0) {
    if (command >= -999) StartPhase(-command, stream.size(), callback, user_value);
    return 1;
  }
  return Report(command, position);
}

CompileProgress& ProcessCompileProgress() {
  static CompileProgress progress;
  return progress;
}

}  // namespace obc::compiler
