#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/util/result.h"

namespace tarnwick {

// An open file descriptor, closed when it goes; -1 holds none.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

// The path itself when it exists; otherwise an entry of its folder whose name matches it
// without regard to ASCII case; otherwise the path unchanged. Names the system builds itself
// ("Tiles.QBX", "Tile.Atr") must still be found on file systems that tell case apart.
std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& path);

// How a name that leads round in a loop of symbolic links is told.
inline constexpr const char* LinkLoopText = "a loop of symbolic links";

// Opens an existing regular file for reading. Anything else (a folder, a FIFO, a device) is
// refused without waiting on it or reading from it: "no such file", "not a regular file",
// LinkLoopText, or the system's reason.
Result OpenRegularFile(const std::filesystem::path& path, UniqueFd& file);

// What stands at a path itself; a symbolic link there is not followed.
struct FileEntry {
  enum class Kind { Absent, RegularFile, Other };
  Kind What = Kind::Absent;
  // For Other: what stands there instead of a regular file ("a FIFO, not a regular file"), or
  // the system's reason it could not be looked at.
  std::string Reason;
};
FileEntry LookNoFollow(const std::filesystem::path& path);

// Opens an existing regular file that stands at `path` itself, for names that the user did not
// choose and that must not reach elsewhere. A symbolic link there is refused whether it leads to
// a file, to nothing or round in a loop, and so is a folder, FIFO, device or socket; nothing is
// followed, waited on or read. The reason names what stands there ("a symbolic link, not a
// regular file"), or is "no such file" or the system's reason.
Result OpenRegularFileNoFollow(const std::filesystem::path& path, UniqueFd& file);

// Reads a whole regular file into `bytes`; refuses what OpenRegularFile refuses.
Result ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// Reads a whole regular file of at most `limit` bytes; refuses what OpenRegularFile refuses and
// fails as ReadBounded does for a larger one.
Result ReadBoundedFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes);

// Reads at most `limit` bytes of an open file into `bytes`. A file with more than that fails as
// "larger than LIMIT bytes", having read no more than one byte past the limit.
Result ReadBounded(const UniqueFd& file, std::size_t limit, std::string& bytes);

// What a save does when the target names something other than a regular file (or a link to
// one). The editor's saves refuse it, so that a FIFO or a device in a map's place neither blocks
// the window nor takes the bytes while the map is marked saved. The command-line tool writes to
// pipes and terminals such as /dev/stdout on purpose.
enum class SpecialTarget { Refuse, WriteThrough };

// Replaces `target` with `bytes` so that, whatever happens meanwhile (a full disk, a kill, a
// power cut after success was reported), it is either its old self or wholly the new bytes:
// the bytes go to a temporary file beside it, which is flushed, renamed over it, and then the
// folder is flushed too. The file keeps its permissions.
// - A symbolic link is followed: the file it leads to is replaced, the link stays.
// - An existing FIFO or character device is written straight through (no temporary file, no
//   rename), so that a terminal or a pipe gets the bytes as a stream, with WriteThrough; with
//   Refuse it is refused unopened: "a FIFO, not a regular file".
// - A folder, another kind of special file, or a file nobody may write (no write permission
//   bit, or none for this user) is refused and left alone.
// A temporary file that a killed save left behind carries a name of bounded length that tells
// which file it was for (TemporaryNamePattern); the next successful save of that file removes it.
// On failure the temporary file is removed and the result says why.
Result WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                           SpecialTarget special = SpecialTarget::Refuse);

// WriteFileAtomically for names that the user did not choose: only a regular file, or nothing,
// may stand at `target` itself. A symbolic link (leading anywhere or nowhere), a FIFO, a device,
// a folder or a socket there is refused as OpenRegularFileNoFollow says and left alone; nothing is
// followed, opened or written through. The new file takes the entry's place by a rename, which
// replaces an entry and never writes through it.
Result WriteFileAtomicallyNoFollow(const std::filesystem::path& target, std::string_view bytes);

// Takes a file's bytes piece by piece; a failure stops the writing.
using ByteSink = std::function<Result(std::string_view)>;
// Makes a file's bytes, handing them to the sink in order, and answers the first failure.
using ByteSource = std::function<Result(const ByteSink&)>;

// The same, with the bytes made as they are written, so that a large file never needs a copy
// of itself in memory.
Result WriteFileAtomically(const std::filesystem::path& target, const ByteSource& source,
                           SpecialTarget special = SpecialTarget::Refuse);

// The name (without folder) a temporary file of a save of `target` gets: a dot, a short piece
// of the target's name, ".tarnwick-", a hash of the whole name, then "." and six characters that
// make it unique, here "XXXXXX". Never longer than 80 bytes.
std::string TemporaryNamePattern(const std::filesystem::path& target);

// Whether a file name (without folder) is that of a temporary file of a save of `target`.
bool IsTemporaryFileOf(std::string_view name, const std::filesystem::path& target);

}  // namespace tarnwick
