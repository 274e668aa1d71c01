#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/render/blit.h"

namespace tarnwick {

class ImageLibraries;

// A library image already decoded and stretched to one zoom: what a blit at that zoom copies.
struct ScaledImage {
  int Width = 0;   // 0 when the image is missing or its size rounds to 0
  int Height = 0;
  std::vector<std::uint32_t> Pixels;

  bool Empty() const { return Width <= 0 || Height <= 0; }
  PixelView View() const { return {Width, Height, Pixels.data()}; }
};

// Decoded-and-scaled images by (library, image, zoom), least recently used first out when the
// pixels exceed the byte budget. Misses decode through the library and release its copy at once,
// so the library's own short-lived cache stays empty; the pixels equal a direct library drawing.
class ScaledImageCache {
 public:
  static constexpr std::size_t DefaultBudgetBytes = std::size_t{96} << 20;

  explicit ScaledImageCache(std::size_t budgetBytes = DefaultBudgetBytes) : budget_(budgetBytes) {}

  // Never null; an Empty() answer draws nothing. Valid until the next call.
  const ScaledImage& Get(ImageLibraries& libraries, int library, std::int32_t image, double zoom);

  // Forget everything (after the libraries were reopened).
  void Clear();

  std::size_t BytesHeld() const { return bytes_; }
  std::size_t EntryCount() const { return lru_.size(); }
  std::uint64_t Decodes() const { return decodes_; }

 private:
  struct Key {
    int Library;
    std::int32_t Image;
    std::uint64_t ZoomBits;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Entry {
    Key Id;
    ScaledImage Picture;
  };

  ScaledImage Make(ImageLibraries& libraries, int library, std::int32_t image, double zoom);
  static std::size_t CostOf(const ScaledImage& picture) {
    return picture.Pixels.size() * sizeof(std::uint32_t) + sizeof(Entry);
  }
  void Evict();

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::uint64_t decodes_ = 0;
  std::list<Entry> lru_;  // most recent first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  std::optional<ScaledImage> oversized_;  // a picture larger than the whole budget, held for one call
};

}  // namespace tarnwick
