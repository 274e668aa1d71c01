/*
 * Decides whether a file is a map or a segment and reads it for a comparison, along with the size
 * and title its header states and how much of its cell data was there. The kind is judged by
 * content first and by extension only as a fallback. The readers fill the extent without judging
 * it, so a caller that needs every cell must pass it to RequireWholeBody.
 */
#include "core/compare/compared_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "core/document/map_title.h"
#include "core/segments/segment_io.h"
#include "core/util/byte_codecs.h"
#include "core/util/file_access.h"

namespace tarnwick {

namespace {

// A map header's title: a length byte, then a text area of 20 bytes.
constexpr std::size_t MapTitleArea = 20;
// A segment header's title: a length byte at 4, then text up to the end of the header.
constexpr std::size_t SegmentTitleOffset = 4;

// The text a length-prefixed title holds, cut to its area.
std::string TitleAt(std::string_view header, std::size_t offset, std::size_t area) {
  if (header.size() <= offset) return {};
  // The stated length is not trusted: 200 in an area of 20 takes 20 bytes, and substr stops at the
  // end of a shorter header.
  const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(header[offset]), area);
  return std::string(header.substr(offset + 1, length));
}

// Reads up to `size` bytes from the start of a file without moving its offset.
std::string FileStart(const UniqueFd& file, std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    // pread keeps the file offset where it was, so the map can still be read from its start
    // through the same descriptor. A read error ends the loop like the end of the file, leaving a
    // shorter result.
    const ssize_t n = ::pread(file.Get(), bytes.data() + got, size - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace

// A file that cannot be opened still gets a kind from its extension; the error shows when a reader
// opens it again.
ComparedKind KindOfFile(const std::filesystem::path& path) {
  if (UniqueFd file; OpenRegularFile(path, file)) {
    const std::string start = FileStart(file, SegmentTitleOffset + 1 + MapTitle.size());
    if (StartsWithMapTitle(start)) return ComparedKind::Map;
    if (start.size() > SegmentTitleOffset && StartsWithMapTitle(std::string_view(start).substr(SegmentTitleOffset)))
      return ComparedKind::Segment;
  }
  std::string extension = path.extension().string();
  // Lowers ASCII letters only, so the result does not depend on the locale.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return extension == ".sem" ? ComparedKind::Segment : ComparedKind::Map;
}

Result ReadMapToCompare(const std::filesystem::path& path, MapValue& map, HeaderFacts& header,
                        MapBodyExtent& extent) {
  UniqueFd file;
  if (Result opened = OpenRegularFile(path, file); !opened) return opened;
  const std::string title = TitleAt(FileStart(file, 1 + MapTitleArea), 0, MapTitleArea);
  if (Result read = ReadOpenMapFile(map, file, false, &extent); !read) return read;
  // Set only after a successful read; on failure the caller's header keeps its former values.
  header = {map.MapWidth(), map.MapHeight(), title};
  return Result::Success();
}

Result ParseSegmentToCompare(std::string_view bytes, SegmentBlock& block, HeaderFacts& header, MapBodyExtent& extent) {
  // The header reads and the subtraction below need at least SegmentHeaderSize bytes, so they must
  // stay behind this check.
  if (Result parsed = ParseSegmentBytes(bytes, block); !parsed) return parsed;
  const auto* start = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint16_t width = GetU16(start);
  const std::uint16_t height = GetU16(start + 2);
  header = {width, height, TitleAt(bytes.substr(0, SegmentHeaderSize), SegmentTitleOffset, SegmentHeaderSize)};
  // A width of 50 counts as 40 columns, and a zero in either direction means no cells are
  // expected. Each column counts in full, whatever the height.
  const std::size_t columns = (width == 0 || height == 0) ? 0 : std::min<std::size_t>(width, SegmentCells);
  extent.ExpectedBytes = columns * SegmentColumnBytes;
  // Bytes beyond the expected columns are left out, so ReadBytes never exceeds ExpectedBytes.
  extent.ReadBytes = std::min<std::size_t>(bytes.size() - SegmentHeaderSize, extent.ExpectedBytes);
  return Result::Success();
}

Result ReadSegmentToCompare(const std::filesystem::path& path, SegmentBlock& block, HeaderFacts& header,
                            MapBodyExtent& extent) {
  UniqueFd file;
  if (Result opened = OpenRegularFile(path, file); !opened) return opened;
  std::string bytes;
  if (Result read = ReadFileStart(file, SegmentFileSize, bytes); !read) return read;
  return ParseSegmentToCompare(bytes, block, header, extent);
}

Result RequireWholeBody(const MapBodyExtent& extent) {
  if (extent.Whole()) return Result::Success();
  return Result::Failure("the file is cut short: it holds " + std::to_string(extent.ReadBytes) + " of the " +
                         std::to_string(extent.ExpectedBytes) + " bytes of cells its header promises, and a map cut "
                         "short is not compared");
}

}  // namespace tarnwick
