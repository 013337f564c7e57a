#include "engine/file_conversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/file_line_reader.h"
#include "engine/line_wrapper.h"

namespace obc {

namespace {

// The outputs are written in blocks of about this size; the slack is room
// for the lines of the input line that fills a block.
constexpr std::size_t kBlockBytes = 256 * 1024;
constexpr std::size_t kBlockSlack = 64 * 1024;

// A file descriptor closed when it goes out of scope.
class File {
 public:
  File() = default;
  explicit File(int fd) : fd_(fd) {}
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File& operator=(File&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int fd() const { return fd_; }
  bool open() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// An output opened without truncating, so that a failure to open a later
// file leaves it as it was; `created` tells whether the open made it.
struct Output {
  File file;
  bool created = false;
};

Status OpenOutput(const std::string& path, Output* out) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    out->created = true;
  } else if (errno == EEXIST) {
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  }
  if (fd < 0) return Status::IoError("cannot create " + path + ": " + std::strerror(errno));
  out->file = File(fd);
  return Status::Ok();
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// One output file: its lines, broken to the width, gather in a block that
// is written once it has grown to kBlockBytes.
class OutputLines {
 public:
  OutputLines(int fd, char break_character, std::size_t width, std::string_view line_end)
      : fd_(fd), line_end_(line_end), wrapper_(break_character, width, line_end) {
    block_.Room(kBlockBytes + kBlockSlack);  // made once, at its full size
  }

  // The lines of one input line's translation, after what the previous one
  // left unfinished; returns how many were completed.
  std::size_t Add(std::string_view translated) { return wrapper_.Add(translated, &block_); }
  void AddEmptyLines(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) block_.Append(line_end_);
  }
  bool HasRest() const { return !wrapper_.rest().empty(); }
  // What is left unfinished, as one more line.
  void EndRest() {
    block_.Append(wrapper_.rest());
    block_.Append(line_end_);
  }

  bool full() const { return block_.size() >= kBlockBytes; }
  // Writes the block and empties it (also when the write failed).
  bool Write() {
    const bool written = WriteAll(fd_, block_.view());
    block_.clear();
    return written;
  }

 private:
  int fd_;
  std::string_view line_end_;
  LineWrapper wrapper_;
  OutputBlock block_;
};

}  // namespace

LineTranslator HandleLineTranslator(TranslationHandle* handle, bool form_feeds) {
  CellFormat format;
  format.kind = CellFormat::Kind::kAtCoded;
  return [handle, form_feeds, format](std::string_view line, LineOutputs* out) {
    ConvertLine(handle, line, true, true, format, form_feeds, true, out);
  };
}

Result<FileConversionResult> ConvertFile(const FileConversion& request,
                                         const LineTranslator& translate,
                                         const FileProgress& progress) {
  const File input(::open(request.input_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!input.open()) {
    return Status::IoError("cannot open " + request.input_path + ": " + std::strerror(errno));
  }
  struct stat info {};
  const bool known = ::fstat(input.fd(), &info) == 0;
  // A folder opens for reading here, but it is no file to convert.
  if (known && S_ISDIR(info.st_mode)) {
    return Status::IoError("cannot open " + request.input_path + ": it is a folder");
  }
  const uint64_t total = known ? static_cast<uint64_t>(info.st_size) : 0;

  Output text_out, cell_out;
  if (Status s = OpenOutput(request.text_path, &text_out); !s.ok()) return s;
  if (Status s = OpenOutput(request.cell_path, &cell_out); !s.ok()) {
    if (text_out.created) ::unlink(request.text_path.c_str());
    return s;
  }
  // Both outputs are open: only now are earlier contents replaced.
  if (::ftruncate(text_out.file.fd(), 0) != 0 || ::ftruncate(cell_out.file.fd(), 0) != 0) {
    return Status::IoError("cannot replace the output files");
  }

  const std::string_view line_end = request.crlf_output ? "\r\n" : "\n";
  OutputLines text(text_out.file.fd(), ' ', request.width, line_end);
  OutputLines cells(cell_out.file.fd(), '@', request.width, line_end);
  auto write = [&] {
    const bool text_written = text.Write();
    return cells.Write() && text_written;
  };
  FileLineReader reader(input.fd(), request.line_feed_lines);
  LineOutputs out;
  std::string_view line;
  FileConversionResult result = FileConversionResult::kDone;
  bool more = true;
  while (more) {
    more = reader.Next(&line);
    out.text.clear();
    out.cells.clear();
    translate(line, &out);
    const std::size_t text_count = text.Add(out.text);
    const std::size_t cell_count = cells.Add(out.cells);
    if (text_count < cell_count) text.AddEmptyLines(cell_count - text_count);
    if (cell_count < text_count) cells.AddEmptyLines(text_count - cell_count);
    if ((text.full() || cells.full()) && !write()) {
      return Status::IoError("cannot write the output files");
    }
    if (more && progress && !progress(reader.read(), total)) {
      result = FileConversionResult::kStopped;
      break;
    }
  }
  // A read that failed ended the input early: the outputs hold part of it.
  if (reader.error() != 0) {
    write();
    return Status::IoError("cannot read " + request.input_path + ": " +
                           std::strerror(reader.error()));
  }
  // What the translation of the last line left without a line feed (a rule
  // may write a line end as anything) still belongs to the files: one more
  // line in each, so that they stay line for line in step.
  if (result == FileConversionResult::kDone && (text.HasRest() || cells.HasRest())) {
    text.EndRest();
    cells.EndRest();
  }
  // What a stop leaves is written as well.
  if (!write()) return Status::IoError("cannot write the output files");
  if (progress) progress(0, total);
  return result;
}

}  // namespace obc
