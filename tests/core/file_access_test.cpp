/*
 * Exercises atomic saving, temporary-file naming and regular-file opening against real files,
 * links, FIFOs and folders, each test in its own TempDir. A typical test lays out the folder,
 * calls WriteFileAtomically, then checks the Result and its reason, the bytes at the target, and
 * what kind of entries remain. Leftover temporary files are noticed by counting entries, because
 * the tail of their names is not known beforehand. Tests that write into a FIFO or pipe also need
 * a reading end, which has to be in place before the bytes can flow.
 */
#include "core/util/file_access.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "support/pipe_capture.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Counts direct children only, without descending; a link or a FIFO counts as one entry.
int EntriesIn(const fs::path& folder) {
  return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  // lstat describes a link itself rather than what it leads to, so a FIFO or regular-file answer
  // is about this very path. If the call fails the test goes on, and the zeroed status yields mode
  // 0, which matches no file type.
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode;
}

TEST(WriteFileAtomically, ReplacesTheFileALinkLeadsToAndKeepsTheLink) {
  TempDir dir;
  fs::create_directory(dir / "maps");
  WriteBytes(dir / "maps" / "town.map", "old");
  fs::create_symlink("maps/town.map", dir / "latest.map");  // relative to the link's folder
  fs::create_symlink("latest.map", dir / "chain.map");       // a link to a link
  fs::create_symlink("maps/new.map", dir / "dangling.map");  // leads to no file yet

  ASSERT_TRUE(WriteFileAtomically(dir / "latest.map", "new"));
  EXPECT_TRUE(fs::is_symlink(dir / "latest.map"));
  EXPECT_EQ(ReadBytes(dir / "maps" / "town.map"), "new");

  // Two hops: chain.map to latest.map to maps/town.map. Stopping after the first hop would turn
  // latest.map into a plain file, so both links are checked.
  ASSERT_TRUE(WriteFileAtomically(dir / "chain.map", "newer"));
  EXPECT_TRUE(fs::is_symlink(dir / "chain.map"));
  EXPECT_TRUE(fs::is_symlink(dir / "latest.map"));
  EXPECT_EQ(ReadBytes(dir / "maps" / "town.map"), "newer");

  // The missing target is created where the link points, in maps, rather than in place of the
  // link.
  ASSERT_TRUE(WriteFileAtomically(dir / "dangling.map", "made"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.map"));
  EXPECT_EQ(ReadBytes(dir / "maps" / "new.map"), "made");
  // The two entries are town.map and new.map, after three saves that ended in this folder.
  EXPECT_EQ(EntriesIn(dir / "maps"), 2) << "no temporary file is left";

  // This link leads to itself, so following it never reaches a file; the save has to give up and
  // leave the link alone.
  fs::create_symlink("loop.map", dir / "loop.map");
  EXPECT_FALSE(WriteFileAtomically(dir / "loop.map", "x"));
  EXPECT_TRUE(fs::is_symlink(dir / "loop.map"));
}

TEST(WriteFileAtomically, WritesAFifoStraightThrough) {
  TempDir dir;
  const fs::path fifo = dir / "stream.bmp";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // The reader runs on its own thread because opening a FIFO for writing normally waits for a
  // reader, and a write larger than the pipe's capacity waits until someone drains it.
  std::thread reader([&] { received = ReadBytes(fifo); });
  const std::string bytes(200000, 'p');  // more than a pipe holds at once
  const Result written = WriteFileAtomically(fifo, bytes, SpecialTarget::WriteThrough);
  // Joining comes before the ASSERT, which returns from the test on failure: destroying a thread
  // that is still joinable ends the process. It also makes received ready to read on this thread.
  reader.join();
  ASSERT_TRUE(written) << written.Reason();
  EXPECT_EQ(received, bytes);
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo))) << "still a FIFO, not replaced by a file";
  EXPECT_EQ(EntriesIn(dir.Path()), 1);
}

TEST(WriteFileAtomically, RefusesAFifoUnopenedUnlessAskedToWriteThroughIt) {
  TempDir dir;
  const fs::path fifo = dir / "stream.map";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(fifo, dir / "link.map");
  // A reader is there: a save that opened the FIFO would not block, and would hand it the bytes.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // The link must be refused with the same reason as the FIFO it leads to.
  for (const char* name : {"stream.map", "link.map"}) {
    const Result written = WriteFileAtomically(dir / name, "bytes");
    EXPECT_FALSE(written) << name;
    EXPECT_EQ(written.Reason(), "a FIFO, not a regular file") << name;
  }
  char byte = 0;
  // An empty pipe gives 0 when no writer has it open and -1 when one does, since the descriptor is
  // non-blocking. Only a delivered byte gives 1.
  EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing reached the pipe";
  ::close(reader);
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
}

TEST(WriteFileAtomically, WritesAPipeStraightThroughItsProcName) {
  // "-o /dev/stdout" with the output piped on: the name leads, link by link, to a pipe that no
  // path names. Here a pipe of the test's own, named the same way.
  testing::PipeCapture pipe;
  TempDir dir;
  fs::create_symlink("/proc/self/fd/" + std::to_string(pipe.WriteEnd()), dir / "out.png");
  const Result viaLink = WriteFileAtomically(dir / "out.png", "through a link, ", SpecialTarget::WriteThrough);
  const Result direct = WriteFileAtomically("/proc/self/fd/" + std::to_string(pipe.WriteEnd()), "then by its own name",
                                            SpecialTarget::WriteThrough);
  // Both writes come before Finish, so the captured text shows them complete and in order.
  const std::string& received = pipe.Finish();
  EXPECT_TRUE(viaLink) << viaLink.Reason();
  EXPECT_TRUE(direct) << direct.Reason();
  EXPECT_EQ(received, "through a link, then by its own name");
  EXPECT_TRUE(fs::is_symlink(dir / "out.png"));
  EXPECT_EQ(EntriesIn(dir.Path()), 1);
}

TEST(WriteFileAtomically, RefusesAFolderAndAReadOnlyFile) {
  TempDir dir;
  fs::create_directory(dir / "folder.map");
  WriteBytes(dir / "folder.map" / "keep", "x");
  const Result folder = WriteFileAtomically(dir / "folder.map", "new");
  EXPECT_FALSE(folder);
  // This is the system's own wording for the error, unlike the FIFO refusal above, which has a
  // reason of its own.
  EXPECT_EQ(folder.Reason(), "Is a directory");
  EXPECT_EQ(ReadBytes(dir / "folder.map" / "keep"), "x");

  WriteBytes(dir / "locked.map", "old");
  fs::permissions(dir / "locked.map", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Renaming over a file needs write permission on the folder, not on the file, so the file's own
  // read-only mode has to be respected separately.
  const Result locked = WriteFileAtomically(dir / "locked.map", "new");
  EXPECT_FALSE(locked);
  EXPECT_EQ(locked.Reason(), "Permission denied");
  EXPECT_EQ(ReadBytes(dir / "locked.map"), "old");
  // The two entries are folder.map and locked.map.
  EXPECT_EQ(EntriesIn(dir.Path()), 2) << "no temporary file is left";

  // A link to the read-only file is refused the same way.
  fs::create_symlink("locked.map", dir / "link.map");
  EXPECT_FALSE(WriteFileAtomically(dir / "link.map", "new"));
  EXPECT_EQ(ReadBytes(dir / "locked.map"), "old");
}

TEST(WriteFileAtomically, KeepsThePermissionsOfTheFileItReplaces) {
  TempDir dir;
  WriteBytes(dir / "shared.map", "old");
  ::chmod((dir / "shared.map").c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(dir / "shared.map", "new"));
  // The mask drops the file type and keeps the permission, set-id and sticky bits. A replacement
  // file does not inherit the old mode by itself, so 0640 has to be carried over.
  EXPECT_EQ(ModeOf(dir / "shared.map") & 07777, 0640u);
  EXPECT_TRUE(S_ISREG(ModeOf(dir / "shared.map")));
}

TEST(WriteFileAtomically, TemporaryNamesAreBoundedAndRecognisable) {
  TempDir dir;
  // Names up to the system's limit of 255 bytes, a multi-byte character across the cut.
  for (std::size_t length : {1u, 40u, 248u, 255u}) {
    std::string name(length, 'm');
    // Three bytes replace three, so the length stays the same.
    if (length > 40) name.replace(30, 3, "\xE5\x9C\xB0");
    const fs::path target = dir / name;
    const std::string pattern = TemporaryNamePattern(target);
    EXPECT_LE(pattern.size(), 80u) << length;
    EXPECT_EQ(pattern.substr(pattern.size() - 7), ".XXXXXX");
    const Result written = WriteFileAtomically(target, "bytes");
    ASSERT_TRUE(written) << length << ": " << written.Reason();
    EXPECT_EQ(ReadBytes(target), "bytes");
    fs::remove(target);
  }

  const fs::path target = dir / "town.map";
  std::string leftover = TemporaryNamePattern(target);
  // Puts six characters in place of the X's, as a real temporary file would have: a name ending in
  // ".XXXXXX" now ends in ".a1B2c3".
  leftover.replace(leftover.size() - 6, 6, "a1B2c3");
  EXPECT_TRUE(IsTemporaryFileOf(leftover, target));
  EXPECT_FALSE(IsTemporaryFileOf(leftover, dir / "town2.map"));
  // One character too many after the tail is no match.
  EXPECT_FALSE(IsTemporaryFileOf(leftover + "x", target));
  // The target must not count as its own leftover, or a clean-up based on this check would remove
  // the saved file.
  EXPECT_FALSE(IsTemporaryFileOf("town.map", target));
}

TEST(WriteFileAtomically, ASuccessfulSaveRemovesTheLeftoversOfEarlierSavesOfTheSameFile) {
  TempDir dir;
  const fs::path target = dir / "town.map";
  const fs::path other = dir / "village.map";
  // Creates the file an interrupted save would leave, with a chosen tail in place of the X's.
  const auto leftoverOf = [&](const fs::path& file, const char* tail) {
    std::string name = TemporaryNamePattern(file);
    name.replace(name.size() - 6, 6, tail);
    WriteBytes(dir / name, "half a save");
    return dir / name;
  };
  const fs::path mine1 = leftoverOf(target, "AAAAAA");
  const fs::path mine2 = leftoverOf(target, "zz9zz9");
  // Shares its tail with mine1, so only the part derived from the target's name tells them apart.
  const fs::path theirs = leftoverOf(other, "AAAAAA");
  WriteBytes(dir / "notes.txt", "unrelated");

  // A failed save leaves them be.
  fs::create_directory(dir / "town.map");
  // The folder now standing at the target's path is what makes this save fail.
  EXPECT_FALSE(WriteFileAtomically(target, "x"));
  EXPECT_TRUE(fs::exists(mine1));
  fs::remove(dir / "town.map");

  ASSERT_TRUE(WriteFileAtomically(target, "whole"));
  EXPECT_FALSE(fs::exists(mine1));
  EXPECT_FALSE(fs::exists(mine2));
  EXPECT_TRUE(fs::exists(theirs)) << "another file's leftover is not ours to remove";
  EXPECT_EQ(ReadBytes(dir / "notes.txt"), "unrelated");
  EXPECT_EQ(ReadBytes(target), "whole");
}

TEST(WriteFileAtomically, ASourceThatFailsHalfWayLeavesTheOldFileAndNoTemporaryFile) {
  TempDir dir;
  const fs::path target = dir / "map.bmp";
  WriteBytes(target, "old picture");
  // The source pushes its bytes through the sink and reports its own Result. Here it fails after
  // one band was accepted, so the save has to discard bytes it already took.
  const Result written = WriteFileAtomically(target, [](const ByteSink& sink) {
    // A sink failure is handed back at once, so the source stops producing.
    if (Result first = sink("first band "); !first) return first;
    return Result::Failure("out of pictures");
  });
  EXPECT_EQ(written.Reason(), "out of pictures");
  EXPECT_EQ(ReadBytes(target), "old picture");
  // The single entry is map.bmp itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

  ASSERT_TRUE(WriteFileAtomically(target, [](const ByteSink& sink) {
    if (Result first = sink("band one, "); !first) return first;
    return sink("band two");
  }));
  EXPECT_EQ(ReadBytes(target), "band one, band two");
}

TEST(OpenRegularFile, RefusesEverythingButARegularFileWithoutWaiting) {
  TempDir dir;
  WriteBytes(dir / "plain", "abc");
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // opening it for reading would wait for a writer
  fs::create_symlink("plain", dir / "link");
  fs::create_symlink("fifo", dir / "fifo-link");
  struct Case {
    const char* name;
    const char* reason;  // "" when it opens
  };
  const Case cases[] = {{"plain", ""},
                        {"link", ""},
                        {"missing", "no such file"},
                        {"folder", "not a regular file"},
                        {"fifo", "not a regular file"},
                        {"fifo-link", "not a regular file"},
                        {"plain/below", "Not a directory"}};
  for (const Case& c : cases) {
    UniqueFd file;
    const Result opened = OpenRegularFile(dir / c.name, file);
    // A successful Result has an empty reason, so the same comparison covers both outcomes.
    EXPECT_EQ(opened.Reason(), c.reason) << c.name;
    // The descriptor is filled exactly when the open succeeds.
    EXPECT_EQ(static_cast<bool>(file), opened.Ok()) << c.name;
    std::string bytes = "untouched";
    const Result read = ReadWholeFile(dir / c.name, bytes);
    EXPECT_EQ(read.Reason(), c.reason) << c.name;
    // Only plain and the link to it get here, and both lead to the same three bytes.
    if (read) {
      EXPECT_EQ(bytes, "abc");
    }
  }
}

}  // namespace
}  // namespace tarnwick
