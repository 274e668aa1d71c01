#include "core/tools/tile_attributes.h"

#include "core/util/file_access.h"

namespace tarnwick {

namespace {

// Splits at CR LF, LF or a lone CR; a line end at the very end opens no further line.
template <typename LineFn>
void ForEachLine(std::string_view text, LineFn&& onLine) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      onLine(text.substr(start));
      return;
    }
    onLine(text.substr(start, end - start));
    start = end + 1;
    // Takes CR LF as one line end: "1\r\n0" gives two lines, but "1\r\r0" gives three, the middle
    // one blank.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

}  // namespace

std::filesystem::path TileAttributes::PathIn(const std::filesystem::path& folder) {
  return ResolveCaseInsensitive(folder / FileName);
}

std::vector<std::uint8_t> TileAttributes::ParseText(std::string_view text) {
  // A text editor may have put a UTF-8 byte order mark in front of the first line.
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
  std::vector<std::uint8_t> flags;
  // The match is exact, so "01" or a "1" with a space after it gives 0.
  ForEachLine(text, [&](std::string_view line) { flags.push_back(line == "1" ? 1 : 0); });
  return flags;
}

std::string TileAttributes::FormatText(const std::vector<std::uint8_t>& flags) {
  std::string text;
  text.reserve(flags.size() * 3);
  for (const std::uint8_t flag : flags) text += flag == 1 ? "1\r\n" : "0\r\n";
  return text;
}

Result TileAttributes::LoadAttributes(const std::filesystem::path& folder) {
  std::string bytes;
  if (Result read = ReadBoundedFile(PathIn(folder), MaxFileBytes, bytes); !read) return read;
  flags_ = ParseText(bytes);
  return Result::Success();
}

Result TileAttributes::SaveAttributes(const std::filesystem::path& folder) const {
  // A name the editor makes: only a regular file there is replaced, nothing written through.
  return WriteFileAtomicallyNoFollow(PathIn(folder), FormatText(flags_));
}

void TileAttributes::SetSetCount(std::int32_t setCount) {
  if (setCount < 0 || Count() >= setCount) return;
  // With 10 entries, a count of 10 changes nothing, while 11 grows the list to 12.
  flags_.resize(static_cast<std::size_t>(setCount) + 1, 0);
}

bool TileAttributes::Toggle(std::int32_t set) {
  if (set < 0 || set >= Count()) return false;
  std::uint8_t& flag = flags_[static_cast<std::size_t>(set)];
  flag = flag == 1 ? 0 : 1;
  return true;
}

bool TileAttributes::IsFlagged(std::int32_t set) const {
  return set >= 0 && set < Count() && flags_[static_cast<std::size_t>(set)] == 1;
}

}  // namespace tarnwick
