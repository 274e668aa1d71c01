#include "core/util/file_access.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <system_error>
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

Result ErrnoFailure(int error = errno) {
  return Result::Failure(error == ELOOP ? LinkLoopText : std::strerror(error));
}

// Links followed before giving up, as the system does.
constexpr int MaxLinkHops = 40;
// The piece of the target's name a temporary name shows, in bytes.
constexpr std::size_t NamePieceBytes = 32;
constexpr std::string_view UniqueTail = "XXXXXX";

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Mode for the new file: that of the file it replaces, or what a plain create would give.
mode_t NewFileMode(const struct stat* existing) {
  if (existing != nullptr) return existing->st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

Result WriteAll(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Result::Failure(std::string("write failed: ") + std::strerror(errno));
    }
    written += static_cast<std::size_t>(n);
  }
  return Result::Success();
}

// The file a chain of symbolic links ends at (which need not exist yet); the path itself when
// it is no link.
Result FollowLinks(const std::filesystem::path& path, std::filesystem::path& followed) {
  followed = path;
  for (int hops = 0;; ++hops) {
    struct stat status {};
    if (::lstat(followed.c_str(), &status) != 0) {
      if (errno == ENOENT) return Result::Success();
      return ErrnoFailure();
    }
    if (!S_ISLNK(status.st_mode)) return Result::Success();
    if (hops == MaxLinkHops) return ErrnoFailure(ELOOP);
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink(followed, error);
    if (error) return Result::Failure(error.message());
    followed = link.is_absolute() ? link : followed.parent_path() / link;
  }
}

enum class Links { Follow, Refuse };

// What stands at a path instead of a regular file, for a refusal.
Result NotRegular(mode_t mode, Links links) {
  if (links == Links::Follow) return Result::Failure("not a regular file");
  const char* what = S_ISLNK(mode)    ? "a symbolic link"
                     : S_ISDIR(mode)  ? "a folder"
                     : S_ISFIFO(mode) ? "a FIFO"
                     : S_ISSOCK(mode) ? "a socket"
                     : (S_ISCHR(mode) || S_ISBLK(mode)) ? "a device"
                                                        : "a special file";
  return Result::Failure(std::string(what) + ", not a regular file");
}

Result OpenRegular(const std::filesystem::path& path, Links links, UniqueFd& file) {
  const auto failure = [links](int error) {
    if (error == ENOENT) return Result::Failure("no such file");
    // O_NOFOLLOW meets a link that appeared since it was looked at.
    if (error == ELOOP && links == Links::Refuse) return NotRegular(S_IFLNK, links);
    return ErrnoFailure(error);
  };
  struct stat status {};
  // Asking first keeps a device from even being opened.
  const int asked = links == Links::Follow ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
  if (asked != 0) return failure(errno);
  if (!S_ISREG(status.st_mode)) return NotRegular(status.st_mode, links);
  // Without waiting: a FIFO put there since would otherwise block the open until a writer came.
  const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
  UniqueFd opened(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow));
  if (!opened) return failure(errno);
  if (::fstat(opened.Get(), &status) != 0) return ErrnoFailure();
  if (!S_ISREG(status.st_mode)) return NotRegular(status.st_mode, links);
  const int flags = ::fcntl(opened.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(opened.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return ErrnoFailure();
  file = std::move(opened);
  return Result::Success();
}

// Whether a plain write would be allowed. A file without any write permission bit is taken as
// meant to be read-only even by a user whom the system would let write it.
bool MayWrite(const std::filesystem::path& path, const struct stat& status) {
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Pipes and terminals take the bytes as they come; nothing can be renamed over them.
Result WriteStraightThrough(const std::filesystem::path& path, const ByteSource& source) {
  const UniqueFd file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (!file) return ErrnoFailure();
  return source([&file](std::string_view bytes) { return WriteAll(file.Get(), bytes); });
}

// After a rename the new name lives in the folder's entries: flush those too, or a power cut
// could bring the old file back after the save was reported done.
Result SyncFolder(const std::filesystem::path& folder) {
  const UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory) return ErrnoFailure();
  // Some file systems cannot flush a folder and say so; nothing more can be done there.
  if (::fsync(directory.Get()) != 0 && errno != EINVAL && errno != EROFS) return ErrnoFailure();
  return Result::Success();
}

// Removes what killed saves of `target` left in its folder. Best effort: a file that cannot be
// removed now will be tried again at the next save.
void RemoveLeftovers(const std::filesystem::path& target) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(FolderOf(target), error)) {
    if (!IsTemporaryFileOf(entry.path().filename().string(), target)) continue;
    struct stat status {};
    if (::lstat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(entry.path().c_str());
  }
}

std::uint64_t NameHash(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Writes the bytes to a temporary file beside `target` and renames it over it; `existing` is the
// file replaced, if any, whose permissions the new one keeps.
Result ReplaceThroughTemporaryFile(const std::filesystem::path& target, const struct stat* existing,
                                   const ByteSource& source) {
  const std::filesystem::path folder = FolderOf(target);
  std::string temp = (folder / TemporaryNamePattern(target)).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return ErrnoFailure();
  UniqueFd file(fd);
  const auto fail = [&](Result why) {
    file.Reset();
    ::unlink(temp.c_str());
    return why;
  };
  const ByteSink sink = [&file](std::string_view bytes) { return WriteAll(file.Get(), bytes); };
  if (Result written = source(sink); !written) return fail(written);
  if (::fchmod(file.Get(), NewFileMode(existing)) != 0) return fail(ErrnoFailure());
  if (::fsync(file.Get()) != 0) return fail(ErrnoFailure());
  if (::close(file.Release()) != 0) return fail(ErrnoFailure());
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(ErrnoFailure());
  if (Result synced = SyncFolder(folder); !synced)
    return Result::Failure("saved, but the folder could not be flushed: " + synced.Reason());
  RemoveLeftovers(target);
  return Result::Success();
}

}  // namespace

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return path;
  const std::filesystem::path folder = FolderOf(path);
  const std::string wanted = path.filename().string();
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (EqualsIgnoringCase(entry.path().filename().string(), wanted))
      return path.has_parent_path() ? folder / entry.path().filename() : entry.path().filename();
  }
  return path;
}

Result OpenRegularFile(const std::filesystem::path& path, UniqueFd& file) {
  return OpenRegular(path, Links::Follow, file);
}

Result OpenRegularFileNoFollow(const std::filesystem::path& path, UniqueFd& file) {
  return OpenRegular(path, Links::Refuse, file);
}

FileEntry LookNoFollow(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return {};
    return {FileEntry::Kind::Other, std::strerror(errno)};
  }
  if (S_ISREG(status.st_mode)) return {FileEntry::Kind::RegularFile, {}};
  return {FileEntry::Kind::Other, NotRegular(status.st_mode, Links::Refuse).Reason()};
}

Result ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  UniqueFd file;
  if (Result opened = OpenRegularFile(path, file); !opened) return opened;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return ErrnoFailure();
  // The size only sizes the buffer: a file that grows meanwhile is read to its end.
  try {
    bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
  } catch (const std::bad_alloc&) {
    return Result::Failure("too large to read into memory");
  }
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(file.Get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Result::Failure(std::string("read failed: ") + std::strerror(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return Result::Success();
}

Result ReadBounded(const UniqueFd& file, std::size_t limit, std::string& bytes) {
  std::string read;
  char piece[16 * 1024];
  for (;;) {
    const std::size_t want = std::min(sizeof piece, limit - std::min(limit, read.size()) + 1);
    const ssize_t n = ::read(file.Get(), piece, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrnoFailure();
    }
    if (n == 0) break;
    read.append(piece, static_cast<std::size_t>(n));
    if (read.size() > limit) return Result::Failure("larger than " + std::to_string(limit) + " bytes");
  }
  bytes = std::move(read);
  return Result::Success();
}

Result ReadBoundedFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes) {
  UniqueFd file;
  if (Result opened = OpenRegularFile(path, file); !opened) return opened;
  return ReadBounded(file, limit, bytes);
}

std::string TemporaryNamePattern(const std::filesystem::path& target) {
  const std::string name = target.filename().string();
  // A short piece of the name so that a person sees whose it is, cut between characters.
  std::size_t cut = std::min(name.size(), NamePieceBytes);
  while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  static constexpr char Hex[] = "0123456789abcdef";
  std::string hash(16, '0');
  const std::uint64_t value = NameHash(name);
  for (int i = 0; i < 16; ++i) hash[static_cast<std::size_t>(i)] = Hex[(value >> (60 - 4 * i)) & 0xF];
  std::string pattern = ".";
  pattern.append(name, 0, cut);
  pattern.append(".tarnwick-").append(hash).append(".").append(UniqueTail);
  return pattern;
}

bool IsTemporaryFileOf(std::string_view name, const std::filesystem::path& target) {
  const std::string pattern = TemporaryNamePattern(target);
  const std::string_view prefix = std::string_view(pattern).substr(0, pattern.size() - UniqueTail.size());
  return name.size() == pattern.size() && name.substr(0, prefix.size()) == prefix;
}

Result WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, SpecialTarget special) {
  return WriteFileAtomically(target, [bytes](const ByteSink& sink) { return sink(bytes); }, special);
}

Result WriteFileAtomically(const std::filesystem::path& requested, const ByteSource& source, SpecialTarget special) {
  std::filesystem::path target;
  struct stat existing {};
  const bool exists = ::stat(requested.c_str(), &existing) == 0;
  if (exists) {
    if (S_ISDIR(existing.st_mode)) return ErrnoFailure(EISDIR);
    // Through the name as given: "/dev/stdout" may lead to a pipe that no path names.
    if (S_ISFIFO(existing.st_mode) || S_ISCHR(existing.st_mode)) {
      if (special == SpecialTarget::Refuse) return NotRegular(existing.st_mode, Links::Refuse);
      return WriteStraightThrough(requested, source);
    }
    if (!S_ISREG(existing.st_mode)) return NotRegular(existing.st_mode, Links::Refuse);
    std::error_code error;
    target = std::filesystem::canonical(requested, error);
    if (error) return Result::Failure(error.message());
    if (!MayWrite(target, existing)) return ErrnoFailure(EACCES);
  } else if (errno != ENOENT) {
    return ErrnoFailure();
  } else if (Result followed = FollowLinks(requested, target); !followed) {
    return followed;  // a new file, perhaps where a dangling link points
  }
  return ReplaceThroughTemporaryFile(target, exists ? &existing : nullptr, source);
}

Result WriteFileAtomicallyNoFollow(const std::filesystem::path& target, std::string_view bytes) {
  struct stat existing {};
  const bool exists = ::lstat(target.c_str(), &existing) == 0;
  if (exists) {
    if (!S_ISREG(existing.st_mode)) return NotRegular(existing.st_mode, Links::Refuse);
    if (!MayWrite(target, existing)) return ErrnoFailure(EACCES);
  } else if (errno != ENOENT) {
    return ErrnoFailure();
  }
  return ReplaceThroughTemporaryFile(target, exists ? &existing : nullptr,
                                     [bytes](const ByteSink& sink) { return sink(bytes); });
}

}  // namespace tarnwick
