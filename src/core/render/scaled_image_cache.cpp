#include "core/render/scaled_image_cache.h"

#include <bit>

#include "core/imagelib/image_libraries.h"

namespace tarnwick {

std::size_t ScaledImageCache::KeyHash::operator()(const Key& key) const {
  std::uint64_t h = key.ZoomBits * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.Image)) << 8) ^
       static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.Library));
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<std::size_t>(h ^ (h >> 31));
}

ScaledImage ScaledImageCache::Make(ImageLibraries& libraries, int library, std::int32_t image, double zoom) {
  ScaledImage picture;
  if (library < 0 || library >= LibraryCount) return picture;
  TQbImages& source = libraries.Library(library);
  const DecodedImage* decoded = source.ImageBitmap(image);
  if (!decoded) return picture;
  ++decodes_;
  const std::int64_t width = ScaledSize(decoded->Width, zoom);
  const std::int64_t height = ScaledSize(decoded->Height, zoom);
  // A picture of more than 2^31 pixels is not kept; it draws nothing here.
  if (width > 0 && height > 0 && width * height <= (std::int64_t{1} << 31) && width < (1 << 30) &&
      height < (1 << 30)) {
    Surface scaled(static_cast<int>(width), static_cast<int>(height), 0);
    BlitScaled(scaled, FullClip(scaled), 0, 0, {decoded->Width, decoded->Height, decoded->Pixels.data()}, width,
               height, BlitMode::Opaque);
    picture.Width = scaled.Width();
    picture.Height = scaled.Height();
    picture.Pixels.assign(scaled.Data(), scaled.Data() + static_cast<std::size_t>(width * height));
  }
  source.ReleaseImage(image);
  return picture;
}

const ScaledImage& ScaledImageCache::Get(ImageLibraries& libraries, int library, std::int32_t image, double zoom) {
  const Key key{library, image, std::bit_cast<std::uint64_t>(zoom)};
  if (const auto found = index_.find(key); found != index_.end()) {
    if (found->second != lru_.begin()) lru_.splice(lru_.begin(), lru_, found->second);
    return found->second->Picture;
  }
  ScaledImage picture = Make(libraries, library, image, zoom);
  const std::size_t cost = CostOf(picture);
  if (cost > budget_) {
    oversized_ = std::move(picture);
    return *oversized_;
  }
  lru_.push_front(Entry{key, std::move(picture)});
  index_.emplace(key, lru_.begin());
  bytes_ += cost;
  Evict();
  return lru_.front().Picture;
}

void ScaledImageCache::Evict() {
  while (bytes_ > budget_ && lru_.size() > 1) {
    const Entry& oldest = lru_.back();
    bytes_ -= CostOf(oldest.Picture);
    index_.erase(oldest.Id);
    lru_.pop_back();
  }
}

void ScaledImageCache::Clear() {
  lru_.clear();
  index_.clear();
  bytes_ = 0;
  oversized_.reset();
}

}  // namespace tarnwick
