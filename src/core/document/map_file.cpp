#include "core/document/map_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include "core/util/byte_codecs.h"
#include "core/util/file_access.h"

namespace tarnwick {

static_assert(std::endian::native == std::endian::little, "cells are copied to and from files as they lie in memory");

namespace {

constexpr char MapTitleText[] = "Quorvantelish";
constexpr std::size_t WidthOffset = 21;
constexpr std::size_t WordOffset = 23;
constexpr std::size_t HeightOffset = 25;
constexpr std::size_t SpacesOffset = 35;
// The four scrambled fields take the first eight bytes of a record.
constexpr std::size_t ScrambledBytes = 8;
constexpr std::uint8_t TrailerByte = 10;
constexpr std::size_t LibraryByte = 12;
constexpr std::uint8_t RelabelledLibrary = 7;
constexpr std::uint8_t SavedLibrary = 6;

bool SizeInRange(std::int32_t size) { return size >= 1 && size <= MapValue::MaxMapSize; }

// XORs the scrambled fields of the records in `count` bytes starting at `bytes`; a record cut
// short is unscrambled as far as it goes, so its missing bytes stay zero.
void ScrambleRecords(unsigned char* bytes, std::size_t count, std::uint16_t word) {
  const std::size_t wholeRecords = count / CellRecordSize;
  for (std::size_t record = 0; record < wholeRecords; ++record) {
    unsigned char* at = bytes + record * CellRecordSize;
    std::uint64_t fields;
    std::memcpy(&fields, at, sizeof fields);
    fields ^= word * 0x0001000100010001ull;
    std::memcpy(at, &fields, sizeof fields);
  }
  const unsigned char wordBytes[2] = {static_cast<unsigned char>(word & 0xFF), static_cast<unsigned char>(word >> 8)};
  const std::size_t tail = wholeRecords * CellRecordSize;
  for (std::size_t i = tail; i < count && i - tail < ScrambledBytes; ++i) bytes[i] ^= wordBytes[(i - tail) % 2];
}

// Reads until `size` bytes are in or the file ends; answers how many arrived.
std::size_t ReadFully(int fd, unsigned char* into, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, into + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

// Fills the buffers in order until they are full or the file ends; answers the bytes read.
std::size_t ReadScattered(int fd, iovec* buffers, int count) {
  std::size_t total = 0;
  while (count > 0) {
    const ssize_t n = ::readv(fd, buffers, std::min(count, IOV_MAX));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += static_cast<std::size_t>(n);
    auto left = static_cast<std::size_t>(n);
    while (count > 0 && left >= buffers->iov_len) {
      left -= buffers->iov_len;
      ++buffers;
      --count;
    }
    if (count > 0) {
      buffers->iov_base = static_cast<unsigned char*>(buffers->iov_base) + left;
      buffers->iov_len -= left;
    }
  }
  return total;
}

// Checks a header and, when it names a map, empties the value and takes the header's size and
// word into it; a header that names none leaves the value as it was.
Result TakeHeader(MapValue& map, const unsigned char* header, bool complete) {
  const std::uint16_t word = GetU16(header + WordOffset);
  const std::int32_t width = GetU16(header + WidthOffset) ^ word;
  const std::int32_t height = GetU16(header + HeightOffset) ^ word;
  if (!complete) return Result::Failure("the file is shorter than a map header");
  if (!SizeInRange(width) || !SizeInRange(height))
    return Result::Failure("the map size " + std::to_string(width) + " x " + std::to_string(height) +
                           " is outside 1..999");
  map.Grid().Clear();
  map.SetSize(width, height);
  map.SetXorWord(word);
  return Result::Success();
}

std::size_t ColumnBytes(const MapValue& map) { return CellRecordSize * static_cast<std::size_t>(map.MapHeight()); }

// The body's bytes have been put, column after column, into the emptied grid: unscrambles them
// and marks the rows they reached.
void FinishColumns(MapValue& map, std::size_t bodyBytes, bool oldFormat) {
  const std::size_t columnBytes = ColumnBytes(map);
  CellGrid& grid = map.Grid();
  for (std::int32_t x = 0; x < map.MapWidth(); ++x) {
    const std::size_t start = static_cast<std::size_t>(x) * columnBytes;
    if (bodyBytes <= start) break;
    const std::size_t got = std::min(bodyBytes - start, columnBytes);
    auto* column = reinterpret_cast<unsigned char*>(grid.UnmarkedColumn(x));
    ScrambleRecords(column, oldFormat ? std::min(got, CellRecordSize) : got, map.XorWord());
    grid.MarkRows(x, 0, static_cast<int>((got + CellRecordSize - 1) / CellRecordSize));
  }
}

// A read into a document is a load of its own map: the grid is emptied and the history cleared
// once the file is open, whatever the read then finds, and only a map that was read counts as
// loaded. A read that succeeds has emptied the grid itself.
template <typename Read>
Result ReadAsLoad(MapDocument& doc, Read read) {
  MapLoad load(doc);
  Result result = read(load.Map());
  if (result)
    load.MarkLoaded();
  else
    load.Grid().Clear();
  return result;
}

// A file that cannot be opened leaves the map or document alone.
template <typename Into>
Result ReadNamedMapFile(Into& into, const std::filesystem::path& path, bool oldFormat, MapBodyExtent* extent) {
  UniqueFd file;
  if (Result opened = OpenRegularFile(path, file); !opened) return opened;
  return ReadOpenMapFile(into, file, oldFormat, extent);
}

// Sizes a file can hold: 0..999 each way.
Result CheckWrittenSize(const MapValue& map) {
  const std::int32_t width = map.MapWidth();
  const std::int32_t height = map.MapHeight();
  if (width >= 0 && height >= 0 && width <= MapValue::MaxMapSize && height <= MapValue::MaxMapSize)
    return Result::Success();
  return Result::Failure("the map size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 0..999");
}

// A save writes this many columns at a time, a megabyte or so.
constexpr std::int32_t ColumnsPerPiece = 64;

void EncodeHeader(const MapValue& map, double saveTime, char* header) {
  const std::uint16_t word = map.XorWord();
  header[0] = static_cast<char>(sizeof MapTitleText - 1);
  std::memcpy(header + 1, MapTitleText, sizeof MapTitleText - 1);
  PutU16(header + WidthOffset, static_cast<std::uint16_t>(map.MapWidth() ^ word));
  PutU16(header + WordOffset, word);
  PutU16(header + HeightOffset, static_cast<std::uint16_t>(map.MapHeight() ^ word));
  std::memcpy(header + SaveTimeOffset, &saveTime, sizeof saveTime);
  std::memset(header + SpacesOffset, ' ', MapHeaderSize - SpacesOffset);
}

// The records of columns [first, end), at `out`.
void EncodeColumns(const MapValue& map, std::int32_t first, std::int32_t end, char* out) {
  const std::size_t columnBytes = ColumnBytes(map);
  for (std::int32_t x = first; x < end; ++x) {
    std::memcpy(out, map.MapGrid().Column(x), columnBytes);
    auto* records = reinterpret_cast<unsigned char*>(out);
    ScrambleRecords(records, columnBytes, map.XorWord());
    for (std::size_t record = 0; record < columnBytes; record += CellRecordSize) {
      // The game knows no library 7 here: such objects are written as library 6.
      if (records[record + LibraryByte] == RelabelledLibrary) records[record + LibraryByte] = SavedLibrary;
      records[record + CellRecordSize - 1] = TrailerByte;
    }
    out += columnBytes;
  }
}

// 1899-12-30, day 0 of the stored save times.
constexpr std::chrono::sys_days OleEpoch = std::chrono::year{1899} / std::chrono::December / 30;
constexpr std::chrono::sys_days LastOleDay = std::chrono::year{9999} / std::chrono::December / 31;
constexpr std::int64_t SecondsPerDay = 86400;

}  // namespace

double CurrentOleDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                         std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                         std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
  const auto days = (std::chrono::sys_days{date} - OleEpoch).count();
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  return static_cast<double>(days) + seconds / SecondsPerDay;
}

std::string OleDateToIso8601(double oleDate) {
  // Beyond these bounds the value names no date anyone saved a map on.
  if (!std::isfinite(oleDate) || oleDate < -657434.0 || oleDate >= 2958466.0) return {};
  // Before 1899-12-30 the whole part counts days back and the fraction still runs forward.
  const double wholeDays = std::trunc(oleDate);
  std::int64_t secondsOfDay = std::llround(std::fabs(oleDate - wholeDays) * SecondsPerDay);
  std::chrono::sys_days day = OleEpoch + std::chrono::days{static_cast<std::int64_t>(wholeDays)};
  if (secondsOfDay >= SecondsPerDay) {
    secondsOfDay -= SecondsPerDay;
    day += std::chrono::days{1};
  }
  // The last second of the last day must not round into a year of five digits.
  if (day > LastOleDay) {
    day = LastOleDay;
    secondsOfDay = SecondsPerDay - 1;
  }
  const std::chrono::year_month_day date{day};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long long>(secondsOfDay / 3600), static_cast<long long>(secondsOfDay / 60 % 60),
                static_cast<long long>(secondsOfDay % 60));
  return text;
}

Result WriteMapFile(const MapValue& map, const std::filesystem::path& path, SpecialTarget special) {
  return WriteMapFileAt(map, path, CurrentOleDate(), special);
}

Result EncodeMapFile(const MapValue& map, double saveTime, std::string& result) {
  if (Result size = CheckWrittenSize(map); !size) return size;
  std::string bytes(MapHeaderSize + ColumnBytes(map) * static_cast<std::size_t>(map.MapWidth()), '\0');
  EncodeHeader(map, saveTime, bytes.data());
  EncodeColumns(map, 0, map.MapWidth(), bytes.data() + MapHeaderSize);
  result = std::move(bytes);
  return Result::Success();
}

Result WriteMapFileAt(const MapValue& map, const std::filesystem::path& path, double saveTime,
                      SpecialTarget special) {
  if (Result size = CheckWrittenSize(map); !size) return size;
  // The file's bytes go out a few columns at a time: a copy of a whole map would be 15 MB of
  // fresh memory for every save.
  const ByteSource source = [&map, saveTime](const ByteSink& sink) {
    std::string piece(MapHeaderSize, '\0');
    EncodeHeader(map, saveTime, piece.data());
    if (Result written = sink(piece); !written) return written;
    const std::size_t columnBytes = ColumnBytes(map);
    for (std::int32_t first = 0; first < map.MapWidth(); first += ColumnsPerPiece) {
      const std::int32_t end = std::min(map.MapWidth(), first + ColumnsPerPiece);
      piece.resize(columnBytes * static_cast<std::size_t>(end - first));
      EncodeColumns(map, first, end, piece.data());
      if (Result written = sink(piece); !written) return written;
    }
    return Result::Success();
  };
  return WriteFileAtomically(path, source, special);
}

Result SaveMapDocument(MapDocument& doc, const std::filesystem::path& path) {
  if (Result written = WriteMapFile(doc.Map(), path, SpecialTarget::Refuse); !written) return written;
  {
    MapEdit edit = doc.BeginEdit(SaveRelabelStepName);
    const int width = std::clamp(doc.MapWidth(), 0, MapDocument::MaxMapSize);
    const int height = std::clamp(doc.MapHeight(), 0, MapDocument::MaxMapSize);
    for (int x = 0; x < width; ++x) {
      const MapCell* column = doc.MapGrid().Column(x);
      for (int y = 0; y < height; ++y)
        if (column[y].ObjectLibrary == RelabelledLibrary) edit.CellAt(x, y)->ObjectLibrary = SavedLibrary;
    }
  }
  doc.MarkSaved();
  return Result::Success();
}

Result ReadMapFile(MapValue& map, const std::filesystem::path& path, bool oldFormat, MapBodyExtent* extent) {
  return ReadNamedMapFile(map, path, oldFormat, extent);
}

Result ReadOpenMapFile(MapValue& map, const UniqueFd& file, bool oldFormat, MapBodyExtent* extent) {
  std::array<unsigned char, MapHeaderSize> header{};
  const bool complete = ReadFully(file.Get(), header.data(), header.size()) == header.size();
  if (Result taken = TakeHeader(map, header.data(), complete); !taken) return taken;

  // One scattered read puts every column of the file straight into its grid column.
  const std::size_t columnBytes = ColumnBytes(map);
  std::array<iovec, MapValue::MaxMapSize> columns{};
  for (std::int32_t x = 0; x < map.MapWidth(); ++x)
    columns[static_cast<std::size_t>(x)] = {map.Grid().UnmarkedColumn(x), columnBytes};
  const std::size_t bodyBytes = ReadScattered(file.Get(), columns.data(), map.MapWidth());
  FinishColumns(map, bodyBytes, oldFormat);
  if (extent != nullptr) *extent = {columnBytes * static_cast<std::size_t>(map.MapWidth()), bodyBytes};
  return Result::Success();
}

Result ReadMapBytes(MapValue& map, std::string_view bytes, bool oldFormat) {
  std::array<unsigned char, MapHeaderSize> header{};
  const std::size_t headerBytes = std::min(bytes.size(), header.size());
  std::memcpy(header.data(), bytes.data(), headerBytes);
  if (Result taken = TakeHeader(map, header.data(), headerBytes == header.size()); !taken) return taken;

  const std::string_view body = bytes.substr(MapHeaderSize);
  const std::size_t columnBytes = ColumnBytes(map);
  for (std::int32_t x = 0; x < map.MapWidth(); ++x) {
    const std::size_t start = static_cast<std::size_t>(x) * columnBytes;
    if (body.size() <= start) break;
    std::memcpy(map.Grid().UnmarkedColumn(x), body.data() + start, std::min(body.size() - start, columnBytes));
  }
  FinishColumns(map, body.size(), oldFormat);
  return Result::Success();
}

Result ReadMapFile(MapDocument& doc, const std::filesystem::path& path, bool oldFormat, MapBodyExtent* extent) {
  return ReadNamedMapFile(doc, path, oldFormat, extent);
}

Result ReadOpenMapFile(MapDocument& doc, const UniqueFd& file, bool oldFormat, MapBodyExtent* extent) {
  return ReadAsLoad(doc, [&](MapValue& map) { return ReadOpenMapFile(map, file, oldFormat, extent); });
}

Result ReadMapBytes(MapDocument& doc, std::string_view bytes, bool oldFormat) {
  return ReadAsLoad(doc, [&](MapValue& map) { return ReadMapBytes(map, bytes, oldFormat); });
}

void ConvertOldCells(MapValue& map) {
  const std::int32_t width = std::clamp(map.MapWidth(), 0, MapValue::MaxMapSize);
  const std::int32_t height = std::clamp(map.MapHeight(), 0, MapValue::MaxMapSize);
  for (std::int32_t x = 0; x < width; ++x) {
    MapCell* column = map.Grid().Column(x);
    for (std::int32_t y = 0; y < height; ++y) {
      column[y].FrontImage &= ImageMask;
      column[y].ObjectLibrary = 0;
    }
  }
}

Result ReadSaveTime(const std::filesystem::path& path, double& saveTime) {
  UniqueFd file;
  if (Result opened = OpenRegularFile(path, file); !opened) return opened;
  std::array<unsigned char, MapHeaderSize> header{};
  if (ReadFully(file.Get(), header.data(), header.size()) != header.size())
    return Result::Failure("the file is shorter than a map header");
  std::memcpy(&saveTime, &header[SaveTimeOffset], sizeof saveTime);
  return Result::Success();
}

}  // namespace tarnwick
