#include "core/document/map_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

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

void PutU16(char* at, std::uint16_t value) {
  at[0] = static_cast<char>(value & 0xFF);
  at[1] = static_cast<char>(value >> 8);
}

std::uint16_t GetU16(const unsigned char* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

bool SizeInRange(std::int32_t size) { return size >= 1 && size <= MapDocument::MaxMapSize; }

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

struct FileDescriptor {
  explicit FileDescriptor(int descriptor) : fd(descriptor) {}
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int fd;
};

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
    const ssize_t n = ::readv(fd, buffers, count);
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

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// 1899-12-30 is 25569 days before 1970-01-01.
constexpr std::int64_t OleEpochOffsetDays = 25569;

}  // namespace

double CurrentOleDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::int64_t days = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                          static_cast<unsigned>(local.tm_mday));
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  return static_cast<double>(days + OleEpochOffsetDays) + seconds / 86400.0;
}

std::string OleDateToIso8601(double oleDate) {
  // Beyond these bounds the value names no date anyone saved a map on.
  if (!std::isfinite(oleDate) || oleDate < -657434.0 || oleDate > 2958466.0) return {};
  // Before 1899-12-30 the whole part counts days back and the fraction still runs forward.
  const double wholeDays = std::trunc(oleDate);
  std::int64_t secondsOfDay = std::llround(std::fabs(oleDate - wholeDays) * 86400.0);
  std::int64_t days = static_cast<std::int64_t>(wholeDays) - OleEpochOffsetDays;
  if (secondsOfDay >= 86400) {
    secondsOfDay -= 86400;
    ++days;
  }
  // Civil date from days since 1970-01-01.
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(z - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
  char text[96];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", static_cast<long long>(year), month, day,
                static_cast<long long>(secondsOfDay / 3600), static_cast<long long>(secondsOfDay / 60 % 60),
                static_cast<long long>(secondsOfDay % 60));
  return text;
}

Result WriteMapFile(MapDocument& doc, const std::filesystem::path& path) {
  return WriteMapFileAt(doc, path, CurrentOleDate());
}

Result WriteMapFileAt(MapDocument& doc, const std::filesystem::path& path, double saveTime) {
  const std::int32_t width = doc.MapWidth;
  const std::int32_t height = doc.MapHeight;
  if (width < 0 || height < 0 || width > MapDocument::MaxMapSize || height > MapDocument::MaxMapSize) {
    return Result::Failure("the map size " + std::to_string(width) + " x " + std::to_string(height) +
                           " is outside 0..999");
  }
  const std::uint16_t word = doc.XorWord;
  const std::size_t columnBytes = CellRecordSize * static_cast<std::size_t>(height);
  std::string bytes(MapHeaderSize + columnBytes * static_cast<std::size_t>(width), '\0');

  char* header = bytes.data();
  header[0] = static_cast<char>(sizeof MapTitleText - 1);
  std::memcpy(header + 1, MapTitleText, sizeof MapTitleText - 1);
  PutU16(header + WidthOffset, static_cast<std::uint16_t>(width ^ word));
  PutU16(header + WordOffset, word);
  PutU16(header + HeightOffset, static_cast<std::uint16_t>(height ^ word));
  std::memcpy(header + SaveTimeOffset, &saveTime, sizeof saveTime);
  std::memset(header + SpacesOffset, ' ', MapHeaderSize - SpacesOffset);

  char* out = bytes.data() + MapHeaderSize;
  for (std::int32_t x = 0; x < width; ++x) {
    MapCell* column = doc.MapGrid.Column(x);
    for (std::int32_t y = 0; y < height; ++y) {
      // The game knows no library 7 here; such objects move to library 6 for good.
      if (column[y].ObjectLibrary == 7) column[y].ObjectLibrary = 6;
    }
    std::memcpy(out, column, columnBytes);
    auto* records = reinterpret_cast<unsigned char*>(out);
    ScrambleRecords(records, columnBytes, word);
    for (std::size_t trailer = CellRecordSize - 1; trailer < columnBytes; trailer += CellRecordSize)
      records[trailer] = TrailerByte;
    out += columnBytes;
  }
  return WriteFileAtomically(path, bytes);
}

Result ReadMapFile(MapDocument& doc, const std::filesystem::path& path, bool oldFormat) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    return Result::Failure(std::filesystem::exists(path, error) ? "not a regular file" : "no such file");
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd < 0) return Result::Failure(std::strerror(errno));

  // Both grids end up empty apart from what the file holds. The map grid is cleared around
  // the columns the file fills rather than in a separate pass over it.
  std::array<unsigned char, MapHeaderSize> header{};
  const bool headerRead = ReadFully(file.fd, header.data(), header.size()) == header.size();
  const std::uint16_t word = GetU16(&header[WordOffset]);
  const std::int32_t width = GetU16(&header[WidthOffset]) ^ word;
  const std::int32_t height = GetU16(&header[HeightOffset]) ^ word;
  if (!headerRead || !SizeInRange(width) || !SizeInRange(height)) {
    doc.ClearGrids();
    return Result::Failure(!headerRead ? "the file is shorter than a map header"
                                       : "the map size " + std::to_string(width) + " x " + std::to_string(height) +
                                             " is outside 1..999");
  }
  doc.UndoGrid.Clear();
  doc.MapWidth = width;
  doc.MapHeight = height;
  doc.XorWord = word;

  // One scattered read puts every column of the file straight into its grid column.
  const std::size_t columnBytes = CellRecordSize * static_cast<std::size_t>(height);
  std::array<iovec, MapDocument::MaxMapSize> columns{};
  for (std::int32_t x = 0; x < width; ++x)
    columns[static_cast<std::size_t>(x)] = {doc.MapGrid.Column(x), columnBytes};
  const std::size_t bodyBytes = ReadScattered(file.fd, columns.data(), width);

  constexpr std::size_t GridColumnBytes = sizeof(MapCell) * CellGrid::Size;
  for (std::int32_t x = 0; x < CellGrid::Size; ++x) {
    auto* column = reinterpret_cast<unsigned char*>(doc.MapGrid.Column(x));
    const std::size_t start = x < width ? static_cast<std::size_t>(x) * columnBytes : bodyBytes;
    const std::size_t got = bodyBytes > start ? std::min(bodyBytes - start, columnBytes) : 0;
    ScrambleRecords(column, oldFormat ? std::min(got, CellRecordSize) : got, word);
    std::memset(column + got, 0, GridColumnBytes - got);
  }
  return Result::Success();
}

void ConvertOldCells(MapDocument& doc) {
  const std::int32_t width = std::clamp(doc.MapWidth, 0, MapDocument::MaxMapSize);
  const std::int32_t height = std::clamp(doc.MapHeight, 0, MapDocument::MaxMapSize);
  for (std::int32_t x = 0; x < width; ++x) {
    MapCell* column = doc.MapGrid.Column(x);
    for (std::int32_t y = 0; y < height; ++y) {
      column[y].FrontImage &= ImageMask;
      column[y].ObjectLibrary = 0;
    }
  }
}

Result ReadSaveTime(const std::filesystem::path& path, double& saveTime) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd < 0) return Result::Failure(std::strerror(errno));
  std::array<unsigned char, MapHeaderSize> header{};
  if (ReadFully(file.fd, header.data(), header.size()) != header.size())
    return Result::Failure("the file is shorter than a map header");
  std::memcpy(&saveTime, &header[SaveTimeOffset], sizeof saveTime);
  return Result::Success();
}

}  // namespace tarnwick
