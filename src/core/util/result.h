#pragma once

#include <string>
#include <utility>

namespace tarnwick {

// How a file operation ended: success, or failure with a reason for the user ("No such file or
// directory", "the header is short"). The command that called it decides what the user sees.
class [[nodiscard]] Result {
 public:
  static Result Success() { return Result(true, {}); }
  static Result Failure(std::string reason) { return Result(false, std::move(reason)); }

  bool Ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  // Empty on success.
  const std::string& Reason() const { return reason_; }

 private:
  Result(bool ok, std::string reason) : ok_(ok), reason_(std::move(reason)) {}

  bool ok_;
  std::string reason_;
};

}  // namespace tarnwick
