#include "core/util/file_access.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

Result ErrnoFailure() { return Result::Failure(std::strerror(errno)); }

// Mode for the new file: that of the file it replaces, or what a plain create would give.
mode_t NewFileMode(const std::filesystem::path& target) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return path;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const std::string wanted = path.filename().string();
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (EqualsIgnoringCase(entry.path().filename().string(), wanted))
      return path.has_parent_path() ? folder / entry.path().filename() : entry.path().filename();
  }
  return path;
}

Result WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return ErrnoFailure();
  const auto fail = [&](Result why) {
    ::close(fd);
    ::unlink(temp.c_str());
    return why;
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ErrnoFailure());
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fchmod(fd, NewFileMode(target)) != 0) return fail(ErrnoFailure());
  if (::fsync(fd) != 0) return fail(ErrnoFailure());
  if (::close(fd) != 0) {
    Result why = ErrnoFailure();
    ::unlink(temp.c_str());
    return why;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    Result why = ErrnoFailure();
    ::unlink(temp.c_str());
    return why;
  }
  return Result::Success();
}

Result ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ErrnoFailure();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return Result::Failure("cannot tell the file's size");
  in.seekg(0, std::ios::beg);
  bytes.resize(static_cast<std::size_t>(size));
  in.read(bytes.data(), size);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return Result::Success();
}

}  // namespace tarnwick
