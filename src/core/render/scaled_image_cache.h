#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/imagelib/image_libraries.h"
#include "core/pixels/blit.h"
#include "core/render/canvas.h"

namespace tarnwick {

// A library image already decoded and stretched to one zoom: what a blit at that zoom copies.
struct ScaledImage {
  int Width = 0;   // 0 when the image is missing or its size rounds to 0
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
  // The image's size in its library: where a picture placed on the map ends.
  int SourceWidth = 0;
  int SourceHeight = 0;
  // Whether a keyed blit leaves anything out: without black pixels it is a plain copy.
  bool HasTransparentPixels = false;
  // A small picture (at small zooms nearly all are) also as rows of NarrowStride pixels, its own
  // NarrowPad pixels in, padded with LeaveLane, once for each of its three stretches by a column
  // (one less, as it is, the first column twice): so that a copy is a few fixed blends of four
  // pixels per row, with nothing to branch on but the row count. Empty for other pictures.
  static constexpr int NarrowPad = 4;
  static constexpr int NarrowStride = 20;
  static constexpr int NarrowMaxWidth = 11;  // stretched by one, it fills the lanes between the pads
  static constexpr int NarrowMaxHeight = 16;
  static constexpr std::uint32_t LeaveLane = 0;  // library pixels are opaque, so none is 0
  std::vector<std::uint32_t> NarrowRows;
  // The same for a keyed copy, black left out as LeaveLane too; empty when it has no black.
  std::vector<std::uint32_t> NarrowKeyedRows;

  bool Empty() const { return Width <= 0 || Height <= 0; }
  PixelView View() const { return {Width, Height, Pixels.data()}; }
};

// Decoded-and-scaled images by (library, image, zoom), least recently used first out when the
// pixels exceed the byte budget. Misses decode through the library straight at the drawn size
// (TQbImages::DecodeScaled), so the library's own short-lived cache stays empty and a large image
// drawn small never needs its full size in memory; the pixels equal a direct library drawing.
class ScaledImageCache {
 public:
  static constexpr std::size_t DefaultBudgetBytes = std::size_t{96} << 20;

  explicit ScaledImageCache(std::size_t budgetBytes = DefaultBudgetBytes) : budget_(budgetBytes) {}
  ScaledImageCache(const ScaledImageCache&) = delete;
  ScaledImageCache& operator=(const ScaledImageCache&) = delete;

  // Never null; an Empty() answer draws nothing. Valid until the next call.
  const ScaledImage& Get(ImageLibraries& libraries, int library, std::int32_t image, double zoom) {
    if (libraries.Openings() != openings_) ForgetOtherOpenings(libraries);
    // A repaint asks for the same few images at one zoom a million times: answer those from a
    // table indexed by image number before hashing anything.
    const auto zoomBits = std::bit_cast<std::uint64_t>(zoom);
    if (zoomBits == tableZoom_ && static_cast<unsigned>(library) < LibraryCount) {
      const std::vector<Entry*>& byImage = table_[static_cast<std::size_t>(library)];
      if (static_cast<std::uint32_t>(image) < byImage.size()) {
        if (Entry* entry = byImage[static_cast<std::size_t>(image)]) {
          entry->LastUse = ++clock_;
          return entry->Picture;
        }
      }
    }
    return Lookup(libraries, library, image, zoom);
  }

  // The picture held for (library, image, zoom), or null; neither stamps, inserts nor evicts, so
  // several threads may ask at once while nobody calls Get or Clear.
  const ScaledImage* Find(int library, std::int32_t image, double zoom) const {
    const auto zoomBits = std::bit_cast<std::uint64_t>(zoom);
    if (zoomBits == tableZoom_ && static_cast<unsigned>(library) < LibraryCount) {
      const std::vector<Entry*>& byImage = table_[static_cast<std::size_t>(library)];
      if (static_cast<std::uint32_t>(image) < byImage.size()) {
        if (const Entry* entry = byImage[static_cast<std::size_t>(image)]) return &entry->Picture;
      }
    }
    return FindHashed(library, image, zoomBits);
  }

  // Forget everything (after the libraries were reopened).
  void Clear();

  std::size_t BytesHeld() const { return bytes_; }
  std::size_t EntryCount() const { return entries_.size(); }
  std::uint64_t Decodes() const { return decodes_; }
  // Counts every time pictures left the cache or one was not kept at all: while it stands
  // still, every picture Get answered since is still held.
  std::uint64_t Losses() const { return losses_; }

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
    ScaledImage Picture;
    std::uint64_t LastUse = 0;
  };
  // Image numbers below this get a table slot; larger ones (marked tiles) go through the hash.
  static constexpr std::int32_t TableLimit = 1 << 16;

  const ScaledImage* FindHashed(int library, std::int32_t image, std::uint64_t zoomBits) const;
  const ScaledImage& Lookup(ImageLibraries& libraries, int library, std::int32_t image, double zoom);
  ScaledImage Make(ImageLibraries& libraries, int library, std::int32_t image, double zoom);
  static std::size_t CostOf(const ScaledImage& picture) {
    return (picture.Pixels.size() + picture.NarrowRows.size() + picture.NarrowKeyedRows.size()) *
               sizeof(std::uint32_t) +
           sizeof(Entry);
  }
  void Remember(const Key& key, Entry& entry);
  void ClearTable(std::uint64_t zoomBits);
  // The libraries were opened again: what is held may be pictures of other files.
  void ForgetOtherOpenings(const ImageLibraries& libraries);
  void Evict(const Entry& keep);

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::uint64_t decodes_ = 0;
  std::uint64_t losses_ = 0;
  std::uint64_t clock_ = 0;  // stamps each use; the smallest stamp is the least recently used
  // Node-based, so an entry stays where it is until it is evicted: the table points at them.
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::uint64_t tableZoom_ = 0;  // bits of the zoom the table answers for; 0.0 has no images
  std::array<std::vector<Entry*>, LibraryCount> table_;
  std::uint64_t openings_ = 0;  // the libraries' opening the pictures come from
  // The last picture larger than the whole budget: not kept among the others, but held until
  // another one comes, so that asking for it again does not decode it again.
  std::optional<ScaledImage> oversized_;
  Key oversizedKey_{};
};

}  // namespace tarnwick
