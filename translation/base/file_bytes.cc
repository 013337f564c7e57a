#include "base/file_bytes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace obc {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

Result<std::string> ReadFileBytes(const std::string& path) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return Status::IoError(std::string("cannot open the file: ") + std::strerror(errno));
  // Read straight into the result, sized from the file's length; a file
  // that grows or shrinks while it is read still gives what was there.
  std::string bytes;
  std::size_t expected = 0;
  struct stat info {};
  if (fstat(fileno(f.get()), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    expected = static_cast<std::size_t>(info.st_size);
  }
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      // One byte past the expected length, so that the end is seen by a
      // read that returns nothing rather than by a second resize.
      bytes.resize(filled < expected ? expected + 1 : 2 * filled + (1 << 16));
    }
    const std::size_t got = std::fread(bytes.data() + filled, 1, bytes.size() - filled, f.get());
    filled += got;
    if (got == 0) break;
  }
  bytes.resize(filled);
  if (std::ferror(f.get())) return Status::IoError("cannot read the file");
  return bytes;
}

Result<std::string> ReadFileHead(const std::string& path, std::size_t limit) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return Status::IoError(std::string("cannot open the file: ") + std::strerror(errno));
  std::string bytes(limit, '\0');
  const std::size_t got = std::fread(bytes.data(), 1, limit, f.get());
  if (std::ferror(f.get())) return Status::IoError("cannot read the file");
  bytes.resize(got);
  return bytes;
}

Status WriteFileBytes(const std::string& path, std::string_view bytes) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return Status::IoError(std::string("cannot create the file: ") + std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
  if (std::fclose(f.release()) != 0 || !written) return Status::IoError("cannot write the file");
  return Status::Ok();
}

}  // namespace obc
