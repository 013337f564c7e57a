// Errors inside obc64 are values: a Status says what went wrong and why, and
// the exported functions turn it into their own failure result in one place.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace obc {

class Status {
 public:
  enum class Code {
    kOk,
    kCorruption,       // a file's content is damaged or not of its format
    kInvalidArgument,  // the caller passed something unusable
    kIoError,          // the file system said no
    kNotFound,         // what was looked for is not there
  };

  Status() = default;
  static Status Ok() { return Status(); }
  static Status Corruption(std::string_view message) { return {Code::kCorruption, message}; }
  static Status InvalidArgument(std::string_view message) {
    return {Code::kInvalidArgument, message};
  }
  static Status IoError(std::string_view message) { return {Code::kIoError, message}; }
  static Status NotFound(std::string_view message) { return {Code::kNotFound, message}; }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }

  // "Corruption: <message>", or "OK".
  std::string ToString() const;

 private:
  Status(Code code, std::string_view message) : code_(code), message_(message) {}
  Code code_ = Code::kOk;
  std::string message_;
};

// A value or the Status that explains its absence.
template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}          // NOLINT: implicit by design
  Result(Status status) : status_(std::move(status)) {}  // NOLINT: implicit by design

  bool ok() const { return status_.ok(); }
  const Status& status() const { return status_; }
  // REQUIRES: ok()
  T& value() & { return value_; }
  const T& value() const& { return value_; }
  T&& value() && { return std::move(value_); }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  T& operator*() & { return value_; }
  const T& operator*() const& { return value_; }

 private:
  Status status_;
  T value_{};
};

}  // namespace obc
