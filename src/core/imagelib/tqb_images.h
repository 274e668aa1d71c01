#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
};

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
  // as most of the eighteen object libraries are often absent. A file that is there but cannot
  // be read, or is shorter than its header and palette, fails and leaves the library empty.
  // Throws std::runtime_error with the library's texts for a missing name or DirectDraw object
  // and a failed allocation.
  Result OpenLibrary();

  // The decoded image n, or null; decoding stamps LastUse and sweeps idle images.
  const DecodedImage* ImageBitmap(std::int32_t n);
  void ReleaseImage(std::int32_t n);
  void SweepIdleImages();

  // The widest and the tallest of the library's images (not necessarily one image), from their
  // headers, read once after each opening. 0 x 0 for a library without images.
  struct Size {
    int Width = 0;
    int Height = 0;
  };
  Size LargestImageSize();

  void DrawScaled(Surface& surface, int x, int y, std::int32_t n, double zoom);
  void DrawScaledTransparent(Surface& surface, int x, int y, std::int32_t n, double zoom,
                             std::uint8_t topAnchored);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tarnwick
