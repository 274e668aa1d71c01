#pragma once

// A pipe of the test's own whose reading end is drained by a thread: what is written into
// WriteEnd() is in Received() once the writing end is closed and Finish() has returned.

#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tarnwick::testing {

class PipeCapture {
 public:
  PipeCapture() {
    EXPECT_EQ(::pipe(ends_), 0);
    reader_ = std::thread([this] {
      char buffer[4096];
      for (ssize_t n; (n = ::read(ends_[0], buffer, sizeof buffer)) > 0;) received_.append(buffer, static_cast<std::size_t>(n));
    });
  }
  ~PipeCapture() {
    CloseWriteEnd();
    if (reader_.joinable()) reader_.join();
    ::close(ends_[0]);
  }
  PipeCapture(const PipeCapture&) = delete;
  PipeCapture& operator=(const PipeCapture&) = delete;

  int WriteEnd() const { return ends_[1]; }
  void CloseWriteEnd() {
    if (ends_[1] >= 0) ::close(ends_[1]);
    ends_[1] = -1;
  }
  // Waits for every writing end to be closed; then answers all that was written.
  const std::string& Finish() {
    CloseWriteEnd();
    if (reader_.joinable()) reader_.join();
    return received_;
  }

 private:
  int ends_[2] = {-1, -1};
  std::thread reader_;
  std::string received_;
};

}  // namespace tarnwick::testing
