#pragma once

#include <string>
#include <utility>

namespace tarnwick {

// How an operation ended.
enum class ResultKind {
  Done,       // it did what was asked
  Cancelled,  // it did nothing, and there is nothing to tell (a press with nothing to act on)
  Notice,     // it did nothing, for a reason the user is told in a plain box
  Error,      // it failed; the reason is shown as a warning
};

// How an operation ended, with a message for the user ("No such file or directory", "the header
// is short") when there is one. The command that called it decides what the user sees, by the
// kind, never by the text.
class [[nodiscard]] Result {
 public:
  static Result Success() { return Result(ResultKind::Done, {}); }
  static Result Cancelled() { return Result(ResultKind::Cancelled, {}); }
  static Result Notice(std::string message) { return Result(ResultKind::Notice, std::move(message)); }
  // An error; an empty reason is a cancellation, kept for callers that had no message to give.
  static Result Failure(std::string reason) {
    const ResultKind kind = reason.empty() ? ResultKind::Cancelled : ResultKind::Error;
    return Result(kind, std::move(reason));
  }

  ResultKind Kind() const { return kind_; }
  bool Ok() const { return kind_ == ResultKind::Done; }
  explicit operator bool() const { return Ok(); }
  // The message; empty on success and for a cancellation.
  const std::string& Reason() const { return reason_; }

 private:
  Result(ResultKind kind, std::string reason) : kind_(kind), reason_(std::move(reason)) {}

  ResultKind kind_;
  std::string reason_;
};

}  // namespace tarnwick
