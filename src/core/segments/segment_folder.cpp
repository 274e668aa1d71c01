/*
 * Finds segment files by name whatever their ASCII letter case, and reads and writes them. List
 * takes the folder's names once, and every later lookup goes through Find on that index, not the
 * disk. Files added by others after the listing are unknown to it; only Write adds names later.
 */
#include "core/segments/segment_folder.h"

#include <system_error>

#include "core/segments/segment_io.h"

namespace tarnwick {

namespace {

std::string LowercaseAscii(std::string_view text) {
  // Only A to Z change, so the bytes of other characters in a name still have to match exactly.
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

Result SegmentFolder::List(const std::filesystem::path& folder, SegmentFolder& listed) {
  SegmentFolder index;
  index.folder_ = folder;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
    index.Add(entries->path().filename().string());
  // A failure to open the folder and one midway through it both end the loop with the error set,
  // so one test here covers both. `listed` is not replaced by a partial index.
  if (error) return Result::Failure(error.message());
  listed = std::move(index);
  return Result::Success();
}

void SegmentFolder::Add(const std::string& name) {
  names_.insert(name);
  auto [slot, added] = byLowercase_.try_emplace(LowercaseAscii(name), name);
  // Whichever order the system lists them in, the same one of two look-alikes is taken.
  if (!added && name < slot->second) slot->second = name;
}

const std::string* SegmentFolder::Find(std::string_view fileName) const {
  // An exact name wins over the folded one: with "A.sem" and "a.sem" both listed, each is found by
  // its own name, while "A.SEM" gets "A.sem", the smaller in byte order.
  if (const auto exact = names_.find(std::string(fileName)); exact != names_.end()) return &*exact;
  if (const auto folded = byLowercase_.find(LowercaseAscii(fileName)); folded != byLowercase_.end())
    return &folded->second;
  return nullptr;
}

std::filesystem::path SegmentFolder::PathOf(std::string_view fileName) const {
  const std::string* found = Find(fileName);
  // An unlisted name is kept as given, which lets Write create a new file.
  return folder_ / (found != nullptr ? *found : std::string(fileName));
}

FileEntry SegmentFolder::Look(std::string_view fileName) const {
  if (Find(fileName) == nullptr) return {};
  return LookNoFollow(PathOf(fileName));
}

Result SegmentFolder::Read(std::string_view fileName, SegmentBlock& block) const {
  block = SegmentBlock{};
  std::string bytes;
  if (Result read = ReadBytes(fileName, bytes); !read) return read;
  return ParseSegmentBytes(bytes, block);
}

Result SegmentFolder::ReadBytes(std::string_view fileName, std::string& bytes) const {
  UniqueFd file;
  if (Result opened = OpenRegularFileNoFollow(PathOf(fileName), file); !opened) return opened;
  return ReadFileStart(file, SegmentFileSize, bytes);
}

Result SegmentFolder::Write(std::string_view fileName, const SegmentBlock& block) {
  const std::filesystem::path path = PathOf(fileName);
  if (Result written = WriteFileAtomicallyNoFollow(path, SegmentBytes(block)); !written) return written;
  // Added only once written, and under the name used on disk. Adding a listed name again changes
  // nothing.
  Add(path.filename().string());
  return Result::Success();
}

}  // namespace tarnwick
