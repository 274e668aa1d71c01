#include "core/imagelib/tqb_images.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/pixels/blit.h"
#include "core/pixels/surface.h"
#include "core/util/file_access.h"
#include "core/util/text_helpers.h"

namespace tarnwick {

namespace {

constexpr std::uint32_t IdleLimitMs = 5000;
constexpr std::int64_t LongHeaderSize = 60;
constexpr std::int64_t ShortHeaderSize = 56;
constexpr std::int64_t PaletteSize = 1024;
constexpr std::int64_t CountOffset = 44;
// A pixel block up to this size is read at once; larger ones only the rows a picture shows.
constexpr std::int64_t WholeBlockBytes = std::int64_t{1} << 20;
// Scratch buffers larger than this are let go after use.
constexpr std::size_t ScratchKeep = std::size_t{1} << 18;

std::int32_t ReadInt32(const unsigned char* bytes) {
  const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                              (static_cast<std::uint32_t>(bytes[2]) << 16) |
                              (static_cast<std::uint32_t>(bytes[3]) << 24);
  return static_cast<std::int32_t>(value);
}

std::int16_t ReadInt16(const unsigned char* bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

std::int64_t FileSize(int fd) {
  const off_t size = ::lseek(fd, 0, SEEK_END);
  return size < 0 ? 0 : static_cast<std::int64_t>(size);
}

bool ReadAt(int fd, std::int64_t position, void* buffer, std::size_t count) {
  auto* into = static_cast<unsigned char*>(buffer);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::pread(fd, into + got, count - got, static_cast<off_t>(position + static_cast<std::int64_t>(got)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// "Tiles.qbl" -> "Tiles.QBX"; the folder is kept.
std::filesystem::path IndexFileName(const std::string& fileName) {
  const std::filesystem::path path(fileName);
  return path.parent_path() / (FileTitle(fileName) + ".QBX");
}

std::string SizeText(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// The part of a stretch of `size` pixels placed at `at` that falls inside [low, high).
struct Span {
  std::int64_t First = 0;  // offset into the stretch
  std::int64_t Count = 0;
};

Span Visible(std::int64_t at, std::int64_t size, std::int64_t low, std::int64_t high) {
  const std::int64_t first = std::max(at, low);
  const std::int64_t last = std::min(at + size, high);
  return last > first ? Span{first - at, last - first} : Span{};
}

}  // namespace

std::uint32_t SteadyTickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

struct TQbImages::State {
  struct BitmapEntry {
    std::unique_ptr<DecodedImage> Bitmap;
    std::uint32_t LastUse = 0;
  };

  // Where an image's pixels lie: Width x Height bytes, bottom row first.
  struct Record {
    std::int64_t Pixels = 0;
    int Width = 0;
    int Height = 0;
    bool Empty() const { return Width <= 0 || Height <= 0; }
  };

  explicit State(TickClock tickClock) : Clock(std::move(tickClock)) {}

  TickClock Clock;
  const void* DDraw = nullptr;  // nothing in this program provides one
  bool ShortHeader = false;
  bool Missing = false;
  std::int32_t ImageCount = 0;
  // Only decoded images have an entry: a damaged count costs nothing.
  std::unordered_map<std::int32_t, BitmapEntry> BmpArr;
  std::vector<std::uint32_t> ImageOffsets;
  std::array<std::uint32_t, 256> LibraryPalette{};  // 0xFFRRGGBB
  UniqueFd LibraryStream;
  std::int64_t LibrarySize = 0;
  std::string FileName;
  std::optional<LibraryProblem> IndexTrouble;
  std::vector<ImageProblem> Problems;
  std::unordered_set<std::int32_t> Reported;
  // Images the file cannot deliver or that are too large: their headers are not read again.
  std::unordered_set<std::int32_t> Refused;
  std::function<void()> ProblemNotice;
  // Reused by every decoding: the source column of each picture column, file bytes, the part of
  // a picture a drawing shows.
  std::vector<std::int32_t> ColumnScratch;
  std::vector<unsigned char> ByteScratch;
  std::vector<std::uint32_t> PartScratch;

  std::int64_t ImageHeaderSize() const { return ShortHeader ? 8 : 12; }
  std::optional<TQbImages::Size> Largest;  // known once asked for, until the next opening

  void Reset() {
    ImageCount = 0;
    Largest.reset();
    BmpArr.clear();
    ImageOffsets.clear();
    LibraryStream.Reset();
    LibrarySize = 0;
    IndexTrouble.reset();
    Reported.clear();
    Refused.clear();
  }

  void Problem(std::int32_t n, std::string reason) {
    if (!Reported.insert(n).second) return;
    Problems.push_back({FileName, n, std::move(reason)});
    if (ProblemNotice) ProblemNotice();
  }

  // Reads the index; answers why it is unusable, or an empty text.
  std::string ReadIndex(const std::filesystem::path& indexName) {
    ImageOffsets.clear();
    UniqueFd index;
    if (Result opened = OpenRegularFile(indexName, index); !opened) return opened.Reason();
    const std::int64_t headerSize = ShortHeader ? 48 : 52;
    const std::int64_t size = FileSize(index.Get());
    std::array<unsigned char, 52> header{};
    if (size < headerSize || !ReadAt(index.Get(), 0, header.data(), static_cast<std::size_t>(headerSize)))
      return "the file is shorter than an index header";
    // A damaged count is held to the entries the file can hold.
    const std::int64_t stated = ReadInt32(header.data() + CountOffset);
    const std::int64_t count = std::clamp<std::int64_t>(stated, 0, (size - headerSize) / 4);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * 4);
    if (count > 0 && !ReadAt(index.Get(), headerSize, bytes.data(), bytes.size())) return "the file cannot be read";
    ImageOffsets.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
      ImageOffsets.push_back(static_cast<std::uint32_t>(ReadInt32(bytes.data() + i * 4)));
    return {};
  }

  // Reads the index and keeps, for the library's user, why it leaves images out. Once, here,
  // rather than for every image a drawing asks for.
  void OpenIndex(const std::string& libraryName) {
    const std::filesystem::path indexName = ResolveCaseInsensitive(IndexFileName(libraryName));
    const std::string unusable = ReadIndex(indexName);
    if (ImageCount == 0) return;
    const std::string title = std::filesystem::path(libraryName).filename().string();
    if (!unusable.empty()) {
      IndexTrouble = LibraryProblem{indexName.string(), unusable + "; every image of " + title + " is left out"};
    } else if (ImageOffsets.size() < static_cast<std::size_t>(ImageCount)) {
      IndexTrouble = LibraryProblem{indexName.string(), "lists " + std::to_string(ImageOffsets.size()) + " of the " +
                                                            std::to_string(ImageCount) + " images of " + title +
                                                            "; the others are left out"};
    }
  }

  enum class RecordCheck : std::uint8_t { Absent, Unusable, Usable };

  // Image n's record. Absent: no such image, or no index entry for it (named with the index).
  // Unusable: `why` tells what is wrong with it. A zero or negative size is an empty picture.
  RecordCheck ReadRecord(std::int32_t n, Record& record, std::string& why) const {
    if (n < 0 || n >= ImageCount || static_cast<std::size_t>(n) >= ImageOffsets.size() || !LibraryStream)
      return RecordCheck::Absent;
    const std::int64_t position = ImageOffsets[static_cast<std::size_t>(n)];
    const std::int64_t headerSize = ImageHeaderSize();
    std::array<unsigned char, 12> header{};
    if (position + headerSize > LibrarySize) {
      why = "its index entry points past the end of the file";
      return RecordCheck::Unusable;
    }
    if (!ReadAt(LibraryStream.Get(), position, header.data(), static_cast<std::size_t>(headerSize))) {
      why = "its header cannot be read";
      return RecordCheck::Unusable;
    }
    record.Width = ReadInt16(header.data());
    record.Height = ReadInt16(header.data() + 2);
    record.Pixels = position + headerSize;
    if (record.Empty()) return RecordCheck::Usable;
    if (record.Width > MaxImageSide || record.Height > MaxImageSide) {
      why = "larger than " + std::to_string(MaxImageSide) + " pixels a side: " + SizeText(record.Width, record.Height);
      return RecordCheck::Unusable;
    }
    if (record.Pixels + static_cast<std::int64_t>(record.Width) * record.Height > LibrarySize) {
      why = "its " + SizeText(record.Width, record.Height) + " run past the end of the file";
      return RecordCheck::Unusable;
    }
    return RecordCheck::Usable;
  }

  // False when image n yields nothing. An unusable image is named once and never read again.
  bool Locate(std::int32_t n, Record& record) {
    if (Refused.contains(n)) return false;
    std::string why;
    switch (ReadRecord(n, record, why)) {
      case RecordCheck::Absent:
        return false;
      case RecordCheck::Unusable:
        Refused.insert(n);
        Problem(n, std::move(why));
        return false;
      case RecordCheck::Usable:
        break;
    }
    return true;
  }

  // Pixels [left, left + width) x [top, top + height) of the image stretched to scaledWidth x
  // scaledHeight (nearest neighbour), into `out`, rows top-down. Reads only the source rows and
  // columns those pixels show: in one read when they lie close together, else row by row.
  // False when the file cannot be read.
  bool DecodeRegion(const Record& record, std::int64_t scaledWidth, std::int64_t scaledHeight, std::int64_t left,
                    std::int64_t top, std::int64_t width, std::int64_t height, std::uint32_t* out) {
    ColumnScratch.resize(static_cast<std::size_t>(width));
    for (std::int64_t i = 0; i < width; ++i)
      ColumnScratch[static_cast<std::size_t>(i)] =
          static_cast<std::int32_t>(ScaledSourceIndex(left + i, record.Width, scaledWidth));
    const std::int32_t firstColumn = ColumnScratch.front();
    const std::int64_t span = ColumnScratch.back() - firstColumn + 1;

    // Source row r (top-down) is file row Height - 1 - r of the block; the rows shown run from
    // the source row of the region's top to that of its bottom.
    const std::int64_t firstFileRow = record.Height - 1 - ScaledSourceIndex(top + height - 1, record.Height, scaledHeight);
    const std::int64_t lastFileRow = record.Height - 1 - ScaledSourceIndex(top, record.Height, scaledHeight);
    const std::int64_t rangeBytes = (lastFileRow - firstFileRow) * record.Width + span;
    const bool together = rangeBytes <= WholeBlockBytes;
    const std::int64_t rangeStart = record.Pixels + firstFileRow * record.Width + firstColumn;
    ByteScratch.resize(static_cast<std::size_t>(together ? rangeBytes : span));
    if (together && !ReadAt(LibraryStream.Get(), rangeStart, ByteScratch.data(), ByteScratch.size())) return false;

    std::int64_t lastSourceRow = -1;
    for (std::int64_t d = 0; d < height; ++d) {
      std::uint32_t* line = out + d * width;
      const std::int64_t sourceRow = ScaledSourceIndex(top + d, record.Height, scaledHeight);
      if (sourceRow == lastSourceRow) {
        std::copy(line - width, line, line);
        continue;
      }
      lastSourceRow = sourceRow;
      const std::int64_t fileRow = record.Height - 1 - sourceRow;
      const unsigned char* in = ByteScratch.data();
      if (together) {
        in += (fileRow - firstFileRow) * record.Width;
      } else if (!ReadAt(LibraryStream.Get(), rangeStart + (fileRow - firstFileRow) * record.Width, ByteScratch.data(),
                         ByteScratch.size())) {
        return false;
      }
      for (std::int64_t i = 0; i < width; ++i)
        line[i] = LibraryPalette[in[ColumnScratch[static_cast<std::size_t>(i)] - firstColumn]];
    }
    // Kept for the next decoding, unless an unusually wide picture made them large.
    if (ColumnScratch.capacity() > ScratchKeep) std::vector<std::int32_t>().swap(ColumnScratch);
    if (ByteScratch.capacity() > WholeBlockBytes) std::vector<unsigned char>().swap(ByteScratch);
    return true;
  }

  // Room for a picture of width x height pixels, or false with the image's problem recorded.
  bool Allocate(std::int32_t n, std::int64_t width, std::int64_t height, std::vector<std::uint32_t>& pixels) {
    if (width * height > MaxDecodedPixels) {
      Problem(n, "too large to decode: " + SizeText(width, height));
      return false;
    }
    try {
      pixels.resize(static_cast<std::size_t>(width * height));
    } catch (const std::bad_alloc&) {
      Problem(n, "not enough memory to decode " + SizeText(width, height));
      return false;
    }
    return true;
  }

  // The whole image at its own size; null when it yields nothing or cannot be decoded.
  std::unique_ptr<DecodedImage> DecodeImage(std::int32_t n) {
    Record record;
    if (!Locate(n, record)) return nullptr;
    auto image = std::make_unique<DecodedImage>();
    if (record.Empty()) return image;  // an empty picture: draws nothing
    if (!Allocate(n, record.Width, record.Height, image->Pixels)) return nullptr;
    if (!DecodeRegion(record, record.Width, record.Height, 0, 0, record.Width, record.Height, image->Pixels.data()))
      return nullptr;
    image->Width = record.Width;
    image->Height = record.Height;
    return image;
  }

  const DecodedImage* Held(std::int32_t n) const {
    const auto found = BmpArr.find(n);
    return found == BmpArr.end() ? nullptr : found->second.Bitmap.get();
  }
};

TQbImages::TQbImages(std::string name, TickClock clock)
    : Name(std::move(name)), state_(std::make_unique<State>(std::move(clock))) {}

TQbImages::~TQbImages() = default;

std::int32_t TQbImages::ImageCount() const { return state_->ImageCount; }

bool TQbImages::FileMissing() const { return state_->Missing; }

std::optional<LibraryProblem> TQbImages::IndexProblem() const { return state_->IndexTrouble; }

std::size_t TQbImages::DecodedCount() const { return state_->BmpArr.size(); }

Result TQbImages::OpenLibrary() {
  State& s = *state_;
  if (FileName.empty()) throw std::runtime_error("FileName not assigned..");
  if (LibType != TLibType::ltLoadBmp && s.DDraw == nullptr) throw std::runtime_error("DDraw not assigned..");
  s.Reset();
  s.FileName = FileName;
  const std::filesystem::path path = ResolveCaseInsensitive(FileName);
  // Only a name that leads nowhere is missing: a loop of links or a folder that cannot be read is
  // a library that cannot be used, and opening it says why.
  std::error_code error;
  s.Missing = std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
  if (s.Missing) return Result::Success();
  UniqueFd library;
  if (Result opened = OpenRegularFile(path, library); !opened) return opened;
  const std::int64_t size = FileSize(library.Get());

  std::array<unsigned char, LongHeaderSize> header{};
  if (size < LongHeaderSize || !ReadAt(library.Get(), 0, header.data(), header.size()))
    return Result::Failure("the file is shorter than a library header");
  s.ShortHeader = ReadInt32(header.data() + ShortHeaderSize) == 0;
  const std::int64_t paletteStart = s.ShortHeader ? ShortHeaderSize : LongHeaderSize;
  std::array<unsigned char, PaletteSize> palette{};
  if (size < paletteStart + PaletteSize || !ReadAt(library.Get(), paletteStart, palette.data(), palette.size()))
    return Result::Failure("the file ends inside its palette");

  // A damaged count is held to the image headers the file can hold.
  const std::int64_t stated = ReadInt32(header.data() + CountOffset);
  const std::int64_t room = (size - paletteStart - PaletteSize) / s.ImageHeaderSize();
  s.ImageCount = static_cast<std::int32_t>(std::clamp<std::int64_t>(stated, 0, room));
  for (std::size_t k = 0; k < s.LibraryPalette.size(); ++k) {
    const unsigned char* entry = palette.data() + k * 4;  // blue, green, red, reserved
    s.LibraryPalette[k] = 0xFF000000u | (static_cast<std::uint32_t>(entry[2]) << 16) |
                          (static_cast<std::uint32_t>(entry[1]) << 8) | entry[0];
  }
  s.LibraryStream = std::move(library);
  s.LibrarySize = size;
  s.OpenIndex(FileName);
  return Result::Success();
}

const DecodedImage* TQbImages::ImageBitmap(std::int32_t n) {
  State& s = *state_;
  if (LibType != TLibType::ltLoadBmp) return nullptr;
  if (n < 0 || n >= s.ImageCount) return nullptr;
  if (const auto found = s.BmpArr.find(n); found != s.BmpArr.end()) {
    found->second.LastUse = s.Clock();
    return found->second.Bitmap.get();
  }
  std::unique_ptr<DecodedImage> decoded = s.DecodeImage(n);
  if (!decoded) {
    SweepIdleImages();
    return nullptr;
  }
  State::BitmapEntry& entry = s.BmpArr[n];
  entry.Bitmap = std::move(decoded);
  entry.LastUse = s.Clock();
  SweepIdleImages();
  return entry.Bitmap.get();
}

void TQbImages::ReleaseImage(std::int32_t n) { state_->BmpArr.erase(n); }

void TQbImages::SweepIdleImages() {
  const std::uint32_t now = state_->Clock();
  std::erase_if(state_->BmpArr, [now](const auto& item) {
    return static_cast<std::uint32_t>(now - item.second.LastUse) > IdleLimitMs;
  });
}

void TQbImages::DecodeScaled(std::int32_t n, double zoom, DecodedImage& picture) {
  State& s = *state_;
  picture = DecodedImage{};
  if (LibType != TLibType::ltLoadBmp) return;
  if (const DecodedImage* held = s.Held(n)) {
    const std::int64_t width = ScaledSize(held->Width, zoom);
    const std::int64_t height = ScaledSize(held->Height, zoom);
    if (width <= 0 || height <= 0 || !s.Allocate(n, width, height, picture.Pixels)) return;
    picture.Width = static_cast<int>(width);
    picture.Height = static_cast<int>(height);
    picture.SourceWidth = held->Width;
    picture.SourceHeight = held->Height;
    for (std::int64_t y = 0; y < height; ++y) {
      const std::uint32_t* in = held->Pixels.data() + ScaledSourceIndex(y, held->Height, height) * held->Width;
      for (std::int64_t x = 0; x < width; ++x)
        picture.Pixels[static_cast<std::size_t>(y * width + x)] = in[ScaledSourceIndex(x, held->Width, width)];
    }
    return;
  }
  State::Record record;
  if (!s.Locate(n, record) || record.Empty()) return;
  const std::int64_t width = ScaledSize(record.Width, zoom);
  const std::int64_t height = ScaledSize(record.Height, zoom);
  if (width <= 0 || height <= 0 || !s.Allocate(n, width, height, picture.Pixels)) return;
  if (!s.DecodeRegion(record, width, height, 0, 0, width, height, picture.Pixels.data())) {
    picture = DecodedImage{};
    return;
  }
  picture.Width = static_cast<int>(width);
  picture.Height = static_cast<int>(height);
  picture.SourceWidth = record.Width;
  picture.SourceHeight = record.Height;
}

void TQbImages::Draw(Surface& surface, int x, int y, std::int32_t n, double zoom, bool topAnchored, bool keyed) {
  State& s = *state_;
  if (LibType != TLibType::ltLoadBmp) return;
  if (n < 0 || n >= s.ImageCount) return;
  const DecodedImage* held = s.Held(n);
  State::Record record;
  if (held != nullptr) {
    s.BmpArr[n].LastUse = s.Clock();
    record.Width = held->Width;
    record.Height = held->Height;
  } else if (!s.Locate(n, record)) {
    SweepIdleImages();  // as after a decoding that found nothing
    return;
  }
  const std::int64_t width = record.Empty() ? 0 : ScaledSize(record.Width, zoom);
  const std::int64_t height = record.Empty() ? 0 : ScaledSize(record.Height, zoom);
  if (width <= 0 || height <= 0) {
    // Nothing to draw: the opaque drawing leaves the image decoded until a sweep frees it.
    if (!keyed) {
      ImageBitmap(n);
      return;
    }
    if (held == nullptr) SweepIdleImages();
    ReleaseImage(n);
    return;
  }
  const BlitMode mode = keyed ? BlitMode::Keyed : BlitMode::Opaque;
  const std::int64_t top = topAnchored ? std::int64_t{y} : std::int64_t{y} - height;
  if (held != nullptr) {
    BlitScaled(surface, FullClip(surface), x, top, {held->Width, held->Height, held->Pixels.data()}, width, height, mode);
    ReleaseImage(n);
    return;
  }
  // Only the part on the surface is decoded, straight at its drawn size.
  const Span columns = Visible(x, width, 0, surface.Width());
  const Span rows = Visible(top, height, 0, surface.Height());
  std::vector<std::uint32_t>& part = s.PartScratch;
  if (columns.Count > 0 && rows.Count > 0 && s.Allocate(n, columns.Count, rows.Count, part) &&
      s.DecodeRegion(record, width, height, columns.First, rows.First, columns.Count, rows.Count, part.data())) {
    BlitScaled(surface, FullClip(surface), x + columns.First, top + rows.First,
               {static_cast<int>(columns.Count), static_cast<int>(rows.Count), part.data()}, columns.Count, rows.Count,
               mode);
  }
  if (part.capacity() > ScratchKeep) std::vector<std::uint32_t>().swap(part);
  SweepIdleImages();
}

void TQbImages::DrawScaled(Surface& surface, int x, int y, std::int32_t n, double zoom) {
  Draw(surface, x, y, n, zoom, true, false);
}

void TQbImages::DrawScaledTransparent(Surface& surface, int x, int y, std::int32_t n, double zoom,
                                      std::uint8_t topAnchored) {
  Draw(surface, x, y, n, zoom, topAnchored != 0, true);
}

TQbImages::Size TQbImages::LargestImageSize() {
  State& s = *state_;
  if (s.Largest) return *s.Largest;
  Size largest;
  for (std::int32_t n = 0; n < s.ImageCount && static_cast<std::size_t>(n) < s.ImageOffsets.size(); ++n) {
    State::Record record;
    std::string unused;
    // Quietly: images left out are named when a drawing asks for them.
    if (s.ReadRecord(n, record, unused) != State::RecordCheck::Usable || record.Empty()) continue;
    largest.Width = std::max(largest.Width, record.Width);
    largest.Height = std::max(largest.Height, record.Height);
  }
  s.Largest = largest;
  return largest;
}

std::vector<ImageProblem> TQbImages::TakeImageProblems() {
  std::vector<ImageProblem> problems = std::exchange(state_->Problems, {});
  // In the order of the library, not of the drawing, so that a long list is easy to read.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const ImageProblem& a, const ImageProblem& b) { return a.Image < b.Image; });
  return problems;
}

void TQbImages::SetProblemNotice(std::function<void()> notice) { state_->ProblemNotice = std::move(notice); }

}  // namespace tarnwick
