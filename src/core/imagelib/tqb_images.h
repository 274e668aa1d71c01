#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/util/result.h"

namespace tarnwick {

class Surface;

enum class TLibType : std::uint8_t { ltLoadBmp = 0, ltLoadMemory = 1, ltLoadMunual = 2, ltUseCache = 3 };

// A decoded image: its colours through the library palette, rows top-down.
struct DecodedImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0xFFRRGGBB
  // The image's own size in the library, of which DecodeScaled gives a scaled copy.
  int SourceWidth = 0;
  int SourceHeight = 0;
};

// An image that could not be drawn, and why ("its pixels run past the end of the file").
struct ImageProblem {
  std::string FileName;  // the library's
  std::int32_t Image = 0;
  std::string Reason;
};

// A library file, or its index, that could not be used, and why.
struct LibraryProblem {
  std::string FileName;
  std::string Reason;
};

// The widest and tallest image a library may hold. The game shows its pictures on screens far
// smaller; an image beyond this comes from a damaged or hostile file, and decoding it anew for
// each drawing would stall the editor and the export. Such an image is named once and left out.
inline constexpr int MaxImageSide = 4096;

// The most pixels one decoded picture may have (256 MiB of them): an image within MaxImageSide
// drawn at a zoom above 2. Larger ones are skipped with an ImageProblem.
inline constexpr std::int64_t MaxDecodedPixels = std::int64_t{1} << 26;

// Milliseconds of a steady clock, as a wrapping 32-bit tick count.
using TickClock = std::function<std::uint32_t()>;
std::uint32_t SteadyTickCount();

// One image library: a QBL file of 8-bit palette images and its QBX index.
class TQbImages {
 public:
  explicit TQbImages(std::string name = {}, TickClock clock = SteadyTickCount);
  ~TQbImages();
  TQbImages(const TQbImages&) = delete;
  TQbImages& operator=(const TQbImages&) = delete;

  std::string Name;  // the component name, used in error texts ("QBLTiles")
  std::string FileName;
  TLibType LibType = TLibType::ltLoadBmp;
  std::int32_t MaxMemorySize = 1024000;
  std::uint16_t Appr = 0;

  std::int32_t ImageCount() const;

  // Reads header, palette and index. A missing file is no failure: the library stays empty,
  // as most of the eighteen object libraries are often absent. A file that is there but is no
  // regular file, cannot be read, or is shorter than its header and palette, fails and leaves
  // the library empty. A missing or unusable index (a FIFO is never waited on) leaves the
  // library without images. The image count is held to what the file can hold and costs no
  // memory: an image takes room only while it is decoded.
  // Throws std::runtime_error with the library's texts for a missing name or DirectDraw object.
  Result OpenLibrary();
  // Whether the last OpenLibrary found no file at all.
  bool FileMissing() const;
  // The index file, and why it could not give the position of every image the library holds
  // (missing, unusable, or listing fewer images), after the last OpenLibrary; none when it did,
  // or when the library has no images.
  std::optional<LibraryProblem> IndexProblem() const;

  // The decoded image n, or null; decoding stamps LastUse and sweeps idle images.
  // An image the file cannot deliver (its record lies past the end of the file) or one wider or
  // taller than MaxImageSide is an ImageProblem and is never read again until the next opening.
  // A picture of more than MaxDecodedPixels, or one memory cannot hold, is an ImageProblem too.
  const DecodedImage* ImageBitmap(std::int32_t n);
  void ReleaseImage(std::int32_t n);
  // Frees the decoded images idle for more than 5000 ms; visits only decoded images.
  void SweepIdleImages();
  // How many images are held decoded.
  std::size_t DecodedCount() const;

  // The widest and the tallest of the images the library can draw (not necessarily one image),
  // from their headers, read once after each opening; images it leaves out do not count.
  // 0 x 0 for a library without images.
  struct Size {
    int Width = 0;
    int Height = 0;
  };
  Size LargestImageSize();

  // Image n scaled by zoom (each side rounded half to even) into `picture`: the pixels an
  // opaque scaled drawing of ImageBitmap(n) gives, read from the file row by row as far as
  // they are needed, so a picture drawn small never needs the memory of the full-size image.
  // Stamps, holds and releases nothing. Empty (0 x 0) when the image yields none, its size
  // rounds to 0, or the picture would exceed MaxDecodedPixels or memory (an ImageProblem).
  void DecodeScaled(std::int32_t n, double zoom, DecodedImage& picture);

  // Both draw only the part that lands on the surface, decoded straight from the file at its
  // drawn size, and leave image n released afterwards (the opaque one keeps it decoded when
  // its size rounds to 0).
  void DrawScaled(Surface& surface, int x, int y, std::int32_t n, double zoom);
  void DrawScaledTransparent(Surface& surface, int x, int y, std::int32_t n, double zoom,
                             std::uint8_t topAnchored);

  // The images left out since the last call, by image number, each named once per opening.
  std::vector<ImageProblem> TakeImageProblems();
  // Called as each new problem is kept, from the thread that drew; may be empty.
  void SetProblemNotice(std::function<void()> notice);

 private:
  void Draw(Surface& surface, int x, int y, std::int32_t n, double zoom, bool topAnchored, bool keyed);

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tarnwick
