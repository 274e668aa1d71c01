#pragma once

// A target for the walker that draws nothing: it asks a cache for every picture a drawing names,
// once each, so that the drawing can then be made from the cache alone (on another thread). One
// gatherer serves drawings of one zoom.
// Only the renderer's own files include this.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/imagelib/library_ids.h"
#include "core/render/picture_extent.h"
#include "core/render/scaled_image_cache.h"

namespace tarnwick::render_detail {

class PictureGatherer {
 public:
  PictureGatherer(ImageLibraries& libraries, ScaledImageCache& cache) : libraries_(libraries), cache_(cache) {}

  void DrawOnMap(int library, MapPoint, int, int, int image, double zoom, bool, bool) {
    // Image numbers are 16-bit: one mark per image and library says whether it was asked for.
    if (library < 0 || library >= LibraryCount || image < 0 || static_cast<std::size_t>(image) >= ImageNumbers) {
      complete_ = false;
      return;
    }
    std::vector<bool>& marks = seen_[static_cast<std::size_t>(library)];
    if (marks[static_cast<std::size_t>(image)]) return;
    marks[static_cast<std::size_t>(image)] = true;
    cache_.Get(libraries_, library, image, zoom);
  }
  void DrawText(int, int, const std::string&) {}
  // False when a picture could not be asked for: a drawing from the cache alone would miss it.
  bool Complete() const { return complete_; }

 private:
  static constexpr std::size_t ImageNumbers = std::size_t{1} << 16;
  ImageLibraries& libraries_;
  ScaledImageCache& cache_;
  std::vector<std::vector<bool>> seen_ = std::vector<std::vector<bool>>(LibraryCount, std::vector<bool>(ImageNumbers));
  bool complete_ = true;
};

}  // namespace tarnwick::render_detail
