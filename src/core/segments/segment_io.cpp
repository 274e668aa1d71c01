/*
 * Reads the start of an open file up to a byte limit, retrying interrupted calls.
 */
#include "core/segments/segment_io.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tarnwick {

Result ReadFileStart(const UniqueFd& file, std::size_t maxBytes, std::string& bytes) {
  bytes.clear();
  std::string buffer(maxBytes, '\0');
  std::size_t got = 0;
  // A read may bring fewer bytes than asked for, so the loop goes on from `got`.
  while (got < maxBytes) {
    const ssize_t n = ::read(file.Get(), buffer.data() + got, maxBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Result::Failure(std::strerror(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  buffer.resize(got);
  bytes = std::move(buffer);
  return Result::Success();
}

}  // namespace tarnwick
