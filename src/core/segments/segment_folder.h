#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/segments/segment_file.h"
#include "core/util/file_access.h"
#include "core/util/result.h"

namespace tarnwick {

// The folder a plan's segment files live in, listed once.
//
// Segment names come from the plan file, not from the user, so a segment is only ever read from
// or written to a regular file inside the folder: a symbolic link (leading anywhere, nowhere or
// round in a loop), a FIFO, a device or a folder that stands at a segment's name is refused, and
// nothing it leads to is opened. Names are matched whatever their ASCII letter case, an exact
// match first. The folder is listed once, not once per segment: a plan has up to 810,000 of them.
class SegmentFolder {
 public:
  // Lists `folder`; fails with the system's reason when it cannot be listed. A segment file made
  // by someone else after the listing is not seen.
  static Result List(const std::filesystem::path& folder, SegmentFolder& listed);

  const std::filesystem::path& Folder() const { return folder_; }

  // Where segment file `fileName` ("A100100.sem") is: the entry found for it, or where a new file
  // of that exact name goes.
  std::filesystem::path PathOf(std::string_view fileName) const;

  // What stands there. A name the listing does not hold is Absent without asking the system.
  FileEntry Look(std::string_view fileName) const;

  // Reads segment file `fileName` into `block`. Fails, with `block` empty, when the file is
  // absent ("no such file"), refused, unreadable or has a short header.
  Result Read(std::string_view fileName, SegmentBlock& block) const;
  // The file's bytes as far as a segment file goes (SegmentFileSize), refused as Read refuses.
  Result ReadBytes(std::string_view fileName, std::string& bytes) const;

  // Writes `block` as segment file `fileName` through a temporary file, replacing the regular
  // file found for it or making a new one of the exact name. Anything else standing there is
  // refused and left as it is.
  Result Write(std::string_view fileName, const SegmentBlock& block);

 private:
  // The entry's name in the folder; null when there is none.
  const std::string* Find(std::string_view fileName) const;
  void Add(const std::string& name);

  std::filesystem::path folder_;
  std::unordered_set<std::string> names_;
  // Lowercase name -> the entry of that name; the least of several that differ only in case.
  std::unordered_map<std::string, std::string> byLowercase_;
};

}  // namespace tarnwick
