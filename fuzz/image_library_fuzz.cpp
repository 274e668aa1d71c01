// An image library (QBL and its QBX index): opened, then the first 64 images it reports decoded
// and drawn at the zooms 0.05, 0.5, 1 and 2, opaque and transparent, top and bottom anchored,
// by the library itself; the first 8 also through the scaled-image cache that the map view and
// the export use. The two files are written to a memory file system when there is one.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/imagelib/image_libraries.h"
#include "core/pixels/surface.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int ImagesDrawn = 64;
constexpr int CachedImagesDrawn = 8;
constexpr double Zooms[] = {0.05, 0.5, 1.0, 2.0};

const fs::path& Folder() { return tarnwick::fuzz::ProcessFolder(); }

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

// A clock that moves 3 s at every look, so that idle images are swept now and then.
std::uint32_t Ticks() {
  static std::uint32_t now = 0;
  return now += 3000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tarnwick::fuzz::LibraryInput input =
      tarnwick::fuzz::SplitLibraryInput({reinterpret_cast<const char*>(data), size});
  Write(Folder() / "Tiles.qbl", input.Library);
  Write(Folder() / "Tiles.QBX", input.Index);

  // Only the big-tile library is opened; the other nineteen stay empty.
  tarnwick::ImageLibraries libraries(Ticks);
  tarnwick::TQbImages& library = libraries.Tiles();
  library.FileName = (Folder() / "Tiles.qbl").string();
  (void)library.OpenLibrary();
  const int images = std::min(library.ImageCount(), ImagesDrawn);

  // Small, so that most drawings are clipped on some side and the pixel loops stay short.
  tarnwick::Surface surface(16, 12, 0xFF123456u);
  tarnwick::ScaledImageCache cache(std::size_t{1} << 20);
  tarnwick::SurfaceCanvas canvas(surface, libraries, cache, 0, 0);
  for (int n = 0; n < images; ++n) {
    if (n % 8 == 0) (void)library.ImageBitmap(n);  // some drawings start from an image held decoded
    for (const double zoom : Zooms) {
      library.DrawScaled(surface, -(n % 5), n % 7, n, zoom);
      library.DrawScaledTransparent(surface, n % 11, 5, n, zoom, 1);
      library.DrawScaledTransparent(surface, -(n % 3), 13, n, zoom, 0);
      // The cache keeps whole pictures at each zoom: fewer images go that way.
      if (n >= CachedImagesDrawn) continue;
      canvas.DrawScaled(tarnwick::LibraryTiles, n % 9, -(n % 4), n, zoom);
      canvas.DrawScaledTransparent(tarnwick::LibraryTiles, 3, 8, n, zoom, true);
      canvas.DrawScaledTransparent(tarnwick::LibraryTiles, -2, 15, n, zoom, false);
    }
  }
  // Numbers no image has.
  library.DrawScaled(surface, 0, 0, -1, 1.0);
  library.DrawScaled(surface, 0, 0, library.ImageCount(), 1.0);
  (void)libraries.TakeImageProblems();
  return 0;
}
