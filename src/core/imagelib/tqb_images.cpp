#include "core/imagelib/tqb_images.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>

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

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::int32_t ReadInt32(const unsigned char* bytes) {
  const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                              (static_cast<std::uint32_t>(bytes[2]) << 16) |
                              (static_cast<std::uint32_t>(bytes[3]) << 24);
  return static_cast<std::int32_t>(value);
}

std::int16_t ReadInt16(const unsigned char* bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

std::int64_t FileSize(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(file);
  return size < 0 ? 0 : size;
}

bool ReadAt(std::FILE* file, std::int64_t position, void* buffer, std::size_t count) {
  if (std::fseek(file, static_cast<long>(position), SEEK_SET) != 0) return false;
  return std::fread(buffer, 1, count, file) == count;
}

// "Tiles.qbl" -> "Tiles.QBX"; the folder is kept.
std::filesystem::path IndexFileName(const std::string& fileName) {
  const std::filesystem::path path(fileName);
  return path.parent_path() / (FileTitle(fileName) + ".QBX");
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

  explicit State(TickClock tickClock) : Clock(std::move(tickClock)) {}

  TickClock Clock;
  const void* DDraw = nullptr;  // nothing in this program provides one
  bool ShortHeader = false;
  std::int32_t ImageCount = 0;
  std::vector<BitmapEntry> BmpArr;
  std::vector<std::uint32_t> ImageOffsets;
  std::array<std::uint32_t, 256> LibraryPalette{};  // 0xFFRRGGBB
  FileHandle LibraryStream;
  std::filesystem::path OpenedPath;
  std::int64_t LibrarySize = 0;

  std::int64_t ImageHeaderSize() const { return ShortHeader ? 8 : 12; }
  std::optional<TQbImages::Size> Largest;  // known once asked for, until the next opening

  void ReadIndex(const std::filesystem::path& indexName) {
    ImageOffsets.clear();
    FileHandle index(std::fopen(ResolveCaseInsensitive(indexName).c_str(), "rb"));
    if (!index) return;
    const std::int64_t headerSize = ShortHeader ? 48 : 52;
    const std::int64_t size = FileSize(index.get());
    std::array<unsigned char, 52> header{};
    if (size < headerSize || !ReadAt(index.get(), 0, header.data(), static_cast<std::size_t>(headerSize))) return;
    // A damaged count is held to the entries the file can hold.
    const std::int64_t stated = ReadInt32(header.data() + CountOffset);
    const std::int64_t count = std::clamp<std::int64_t>(stated, 0, (size - headerSize) / 4);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * 4);
    if (count > 0 && !ReadAt(index.get(), headerSize, bytes.data(), bytes.size())) return;
    ImageOffsets.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
      ImageOffsets.push_back(static_cast<std::uint32_t>(ReadInt32(bytes.data() + i * 4)));
  }

  // Null when the record does not lie inside the file.
  std::unique_ptr<DecodedImage> DecodeImage(std::uint32_t position) {
    std::FILE* file = LibraryStream.get();
    const std::int64_t headerSize = ImageHeaderSize();
    if (!file || static_cast<std::int64_t>(position) + headerSize > LibrarySize) return nullptr;
    std::array<unsigned char, 12> header{};
    if (!ReadAt(file, position, header.data(), static_cast<std::size_t>(headerSize))) return nullptr;
    const int width = ReadInt16(header.data());
    const int height = ReadInt16(header.data() + 2);
    auto image = std::make_unique<DecodedImage>();
    if (width <= 0 || height <= 0) return image;  // an empty picture: draws nothing
    const std::int64_t blockSize = static_cast<std::int64_t>(width) * height;
    if (static_cast<std::int64_t>(position) + headerSize + blockSize > LibrarySize) return nullptr;
    std::vector<unsigned char> block(static_cast<std::size_t>(blockSize));
    if (!ReadAt(file, position + headerSize, block.data(), block.size())) return nullptr;
    image->Width = width;
    image->Height = height;
    image->Pixels.resize(static_cast<std::size_t>(blockSize));
    // The block is bottom-up rows of exactly `width` bytes.
    for (int row = 0; row < height; ++row) {
      const unsigned char* in = block.data() + static_cast<std::size_t>(height - 1 - row) * width;
      std::uint32_t* out = image->Pixels.data() + static_cast<std::size_t>(row) * width;
      for (int col = 0; col < width; ++col) out[col] = LibraryPalette[in[col]];
    }
    return image;
  }
};

TQbImages::TQbImages(std::string name, TickClock clock)
    : Name(std::move(name)), state_(std::make_unique<State>(std::move(clock))) {}

TQbImages::~TQbImages() = default;

std::int32_t TQbImages::ImageCount() const { return state_->ImageCount; }

Result TQbImages::OpenLibrary() {
  State& s = *state_;
  if (FileName.empty()) throw std::runtime_error("FileName not assigned..");
  if (LibType != TLibType::ltLoadBmp && s.DDraw == nullptr) throw std::runtime_error("DDraw not assigned..");
  const std::filesystem::path path = ResolveCaseInsensitive(FileName);
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return Result::Success();
  if (!std::filesystem::is_regular_file(path, error)) return Result::Failure("not a regular file");
  if (!s.LibraryStream || s.OpenedPath != path) {
    s.LibraryStream.reset(std::fopen(path.c_str(), "rb"));
    s.OpenedPath = path;
    if (!s.LibraryStream) return Result::Failure(std::strerror(errno));
    // Each decoding is one seek and one header and one block read; a stdio buffer only copies.
    std::setvbuf(s.LibraryStream.get(), nullptr, _IONBF, 0);
  }
  s.ImageCount = 0;
  s.Largest.reset();
  s.BmpArr.clear();
  s.ImageOffsets.clear();
  s.LibrarySize = FileSize(s.LibraryStream.get());

  std::array<unsigned char, LongHeaderSize> header{};
  if (s.LibrarySize < LongHeaderSize || !ReadAt(s.LibraryStream.get(), 0, header.data(), header.size()))
    return Result::Failure("the file is shorter than a library header");
  s.ShortHeader = ReadInt32(header.data() + ShortHeaderSize) == 0;
  const std::int64_t paletteStart = s.ShortHeader ? ShortHeaderSize : LongHeaderSize;
  std::array<unsigned char, PaletteSize> palette{};
  if (!ReadAt(s.LibraryStream.get(), paletteStart, palette.data(), palette.size()))
    return Result::Failure("the file ends inside its palette");

  // A damaged count is held to the image headers the file can hold.
  const std::int64_t stated = ReadInt32(header.data() + CountOffset);
  const std::int64_t room = (s.LibrarySize - paletteStart - PaletteSize) / s.ImageHeaderSize();
  const auto count = static_cast<std::int32_t>(std::clamp<std::int64_t>(stated, 0, room));
  try {
    s.BmpArr.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    throw std::runtime_error(Name + " BmpArr = nil");
  }
  s.ImageCount = count;
  for (std::size_t k = 0; k < s.LibraryPalette.size(); ++k) {
    const unsigned char* entry = palette.data() + k * 4;  // blue, green, red, reserved
    s.LibraryPalette[k] = 0xFF000000u | (static_cast<std::uint32_t>(entry[2]) << 16) |
                          (static_cast<std::uint32_t>(entry[1]) << 8) | entry[0];
  }
  s.ReadIndex(IndexFileName(FileName));
  return Result::Success();
}

const DecodedImage* TQbImages::ImageBitmap(std::int32_t n) {
  State& s = *state_;
  if (LibType != TLibType::ltLoadBmp) return nullptr;
  if (n < 0 || n >= s.ImageCount) return nullptr;
  State::BitmapEntry& entry = s.BmpArr[static_cast<std::size_t>(n)];
  if (entry.Bitmap) {
    entry.LastUse = s.Clock();
    return entry.Bitmap.get();
  }
  if (static_cast<std::size_t>(n) >= s.ImageOffsets.size()) return nullptr;
  entry.Bitmap = s.DecodeImage(s.ImageOffsets[static_cast<std::size_t>(n)]);
  entry.LastUse = s.Clock();
  SweepIdleImages();
  return entry.Bitmap.get();
}

void TQbImages::ReleaseImage(std::int32_t n) {
  if (n < 0 || n >= state_->ImageCount) return;
  state_->BmpArr[static_cast<std::size_t>(n)].Bitmap.reset();
}

void TQbImages::SweepIdleImages() {
  const std::uint32_t now = state_->Clock();
  for (State::BitmapEntry& entry : state_->BmpArr)
    if (entry.Bitmap && static_cast<std::uint32_t>(now - entry.LastUse) > IdleLimitMs) entry.Bitmap.reset();
}

void TQbImages::DrawScaled(Surface& surface, int x, int y, std::int32_t n, double zoom) {
  if (LibType != TLibType::ltLoadBmp) return;
  const DecodedImage* bitmap = ImageBitmap(n);
  if (!bitmap) return;
  const std::int64_t width = ScaledSize(bitmap->Width, zoom);
  const std::int64_t height = ScaledSize(bitmap->Height, zoom);
  if (width <= 0 || height <= 0) return;  // stays decoded until a sweep
  BlitScaled(surface, FullClip(surface), x, y, {bitmap->Width, bitmap->Height, bitmap->Pixels.data()}, width, height,
             BlitMode::Opaque);
  ReleaseImage(n);
}

void TQbImages::DrawScaledTransparent(Surface& surface, int x, int y, std::int32_t n, double zoom,
                                      std::uint8_t topAnchored) {
  if (LibType != TLibType::ltLoadBmp) return;
  const DecodedImage* bitmap = ImageBitmap(n);
  if (!bitmap) return;
  const std::int64_t width = ScaledSize(bitmap->Width, zoom);
  const std::int64_t height = ScaledSize(bitmap->Height, zoom);
  if (width > 0 && height > 0) {
    const std::int64_t top = topAnchored ? std::int64_t{y} : std::int64_t{y} - height;
    BlitScaled(surface, FullClip(surface), x, top, {bitmap->Width, bitmap->Height, bitmap->Pixels.data()}, width,
               height, BlitMode::Keyed);
  }
  ReleaseImage(n);
}

TQbImages::Size TQbImages::LargestImageSize() {
  State& s = *state_;
  if (s.Largest) return *s.Largest;
  Size largest;
  std::array<unsigned char, 12> header{};
  const std::int64_t headerSize = s.ImageHeaderSize();
  const auto images = std::min<std::size_t>(s.ImageOffsets.size(), static_cast<std::size_t>(s.ImageCount));
  for (std::size_t n = 0; n < images && s.LibraryStream; ++n) {
    const std::int64_t position = s.ImageOffsets[n];
    if (position + headerSize > s.LibrarySize) continue;
    if (!ReadAt(s.LibraryStream.get(), position, header.data(), static_cast<std::size_t>(headerSize))) continue;
    largest.Width = std::max<int>(largest.Width, ReadInt16(header.data()));
    largest.Height = std::max<int>(largest.Height, ReadInt16(header.data() + 2));
  }
  s.Largest = largest;
  return largest;
}

}  // namespace tarnwick
