// Compile progress: the stages report each line they read, and a caller's
// callback sees a position that grows from 0 to a total and may stop the
// compile.
//
// A compile runs in phases of N steps over a stream of size S (the source,
// later the token stream); the total is N * S. Within step k a stage that
// has read p bytes of its own input stands at k * S + p + 1. The per-mille
// value of that position never goes back: a position that would lower it is
// replaced by the highest per-mille value reached, scaled to the total.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace obc::compiler {

// What a stage reports to: once for each line it reads, with its read
// position in the text it reads. A false result asks the stage to stop.
class StageProgress {
 public:
  virtual ~StageProgress() = default;
  virtual bool LineRead(std::size_t position) = 0;
};

// Position, total and the caller's value; non-zero to go on, zero to stop.
using ProgressCallback = int32_t (*)(int32_t position, int32_t total, int32_t user_value);

// Commands of CompileProgress::Command besides k >= 0 and -N.
inline constexpr int32_t kForgetCallback = -1003;
inline constexpr int32_t kForgetHighest = -1000;

class CompileProgress : public StageProgress {
 public:
  // The command form:
  //   -1003  forget the callback
  //   -1000  forget the highest per-mille value
  //   -N     (N from 1 to 999) start a phase of N steps over `stream`
  //          (its size is the unit) with `callback` and `user_value`
  //   k >= 0 report progress within step k (0 stays in the current step)
  //          at `position` of the stream the running stage reads
  // The result is 1, or the callback's result for a report (0 stops).
  int32_t Command(int32_t command, std::string_view stream, std::size_t position,
                  ProgressCallback callback, int32_t user_value);

  void ForgetCallback();
  void ForgetHighest();
  void StartPhase(int32_t steps, std::size_t stream_size, ProgressCallback callback,
                  int32_t user_value);
  int32_t Report(int32_t step, std::size_t position);

  bool LineRead(std::size_t position) override { return Report(0, position) != 0; }

 private:
  ProgressCallback callback_ = nullptr;
  int32_t user_value_ = 0;
  bool has_stream_ = false;
  std::size_t stream_size_ = 0;
  int32_t steps_ = 0;
  int32_t step_ = 0;
  int64_t highest_per_mille_ = 0;
  int64_t last_position_ = 0;
};

// The process's controller, shared by the compile pipeline and its stages.
CompileProgress& ProcessCompileProgress();

}  // namespace obc::compiler
