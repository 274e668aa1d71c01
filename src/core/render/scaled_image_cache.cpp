/*
 * Decodes library images at one zoom and keeps the pictures within a byte budget. A request the
 * per-zoom table cannot answer tries the hash map, then the one oversized picture, and only then
 * decodes. The map owns the entries and the table merely points at them, so whatever erases an
 * entry must also drop its slot. Each picture's cost is added on insertion and worked out again on
 * eviction, so a held picture must not change size.
 */
#include "core/render/scaled_image_cache.h"

#include <algorithm>

#include "core/imagelib/image_libraries.h"

namespace tarnwick {

// Going through uint32_t keeps a negative number from spreading its sign over the upper bits. The
// last shift folds the high bits down, since multiplying carries only upwards.
std::size_t ScaledImageCache::KeyHash::operator()(const Key& key) const {
  std::uint64_t h = key.ZoomBits * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.Image)) << 8) ^
       static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.Library));
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<std::size_t>(h ^ (h >> 31));
}

namespace {

// Row y of stretch s starts at (s * height + y) * NarrowStride, plus the pad. For a row a b c, the
// stretches hold a b, then a b c, then a a b c. At the widest, 11 pixels stretch to 12, and 4 + 12
// + 4 fills the 20 lanes.
void PrepareNarrowRows(ScaledImage& picture) {
  // A pixel equal to LeaveLane could not be told from padding, so such a picture gets no narrow
  // rows.
  if (picture.Width > ScaledImage::NarrowMaxWidth || picture.Height > ScaledImage::NarrowMaxHeight ||
      std::find(picture.Pixels.begin(), picture.Pixels.end(), ScaledImage::LeaveLane) != picture.Pixels.end())
    return;
  constexpr auto Stride = static_cast<std::size_t>(ScaledImage::NarrowStride);
  const auto width = static_cast<std::size_t>(picture.Width);
  const auto height = static_cast<std::size_t>(picture.Height);
  picture.NarrowRows.assign(3 * height * Stride, ScaledImage::LeaveLane);
  for (std::size_t stretch = 0; stretch < 3; ++stretch) {
    const std::size_t columns = width - 1 + stretch;
    const bool lead = stretch == 2;
    for (std::size_t y = 0; y < height; ++y) {
      const std::uint32_t* in = picture.Pixels.data() + y * width;
      std::uint32_t* out = picture.NarrowRows.data() + (stretch * height + y) * Stride + ScaledImage::NarrowPad;
      for (std::size_t i = 0; i < columns; ++i) out[i] = in[lead && i > 0 ? i - 1 : i];
    }
  }
  if (!picture.HasTransparentPixels) return;
  picture.NarrowKeyedRows = picture.NarrowRows;
  std::replace(picture.NarrowKeyedRows.begin(), picture.NarrowKeyedRows.end(), TransparentKey, ScaledImage::LeaveLane);
}

}  // namespace

ScaledImage ScaledImageCache::Make(ImageLibraries& libraries, int library, std::int32_t image, double zoom) {
  ScaledImage picture;
  if (library < 0 || library >= LibraryCount) return picture;
  // Decoded straight at the drawn size: a large image drawn small never needs its full size in
  // memory. One too large for memory stays empty; the library names it.
  DecodedImage scaled;
  libraries.Library(library).DecodeScaled(image, zoom, scaled);
  if (scaled.Width <= 0 || scaled.Height <= 0) return picture;
  // Only decodes that gave pixels count. Lookup caches an empty picture too, so a missing image is
  // not tried again while its entry is held.
  ++decodes_;
  picture.Width = scaled.Width;
  picture.Height = scaled.Height;
  picture.SourceWidth = scaled.SourceWidth;
  picture.SourceHeight = scaled.SourceHeight;
  picture.Pixels = std::move(scaled.Pixels);
  picture.HasTransparentPixels =
      std::find(picture.Pixels.begin(), picture.Pixels.end(), TransparentKey) != picture.Pixels.end();
  PrepareNarrowRows(picture);
  return picture;
}

void ScaledImageCache::ClearTable(std::uint64_t zoomBits) {
  // Slots are nulled but not shrunk; entries of the old zoom stay in the map and return to the
  // table through Remember when that zoom is looked up again.
  for (std::vector<Entry*>& slots : table_) std::fill(slots.begin(), slots.end(), nullptr);
  tableZoom_ = zoomBits;
}

void ScaledImageCache::Remember(const Key& key, Entry& entry) {
  if (key.ZoomBits != tableZoom_ || static_cast<unsigned>(key.Library) >= LibraryCount || key.Image < 0 ||
      key.Image >= TableLimit)
    return;
  std::vector<Entry*>& slots = table_[static_cast<std::size_t>(key.Library)];
  const auto at = static_cast<std::size_t>(key.Image);
  if (at >= slots.size()) slots.resize(at + 1, nullptr);
  slots[at] = &entry;
}

const ScaledImage& ScaledImageCache::Lookup(ImageLibraries& libraries, int library, std::int32_t image,
                                            double zoom) {
  const Key key{library, image, std::bit_cast<std::uint64_t>(zoom)};
  // The table serves one zoom at a time; a new zoom starts it afresh.
  if (key.ZoomBits != tableZoom_) ClearTable(key.ZoomBits);
  if (const auto found = entries_.find(key); found != entries_.end()) {
    found->second.LastUse = ++clock_;
    Remember(key, found->second);
    return found->second.Picture;
  }
  if (oversized_ && oversizedKey_ == key) {
    ++losses_;  // Find does not see it
    return *oversized_;
  }
  ScaledImage picture = Make(libraries, library, image, zoom);
  const std::size_t cost = CostOf(picture);
  // Replacing the oversized picture ends the life of the one answered before.
  if (cost > budget_) {
    ++losses_;
    oversized_ = std::move(picture);
    oversizedKey_ = key;
    return *oversized_;
  }
  Entry& entry = entries_.emplace(key, Entry{std::move(picture), ++clock_}).first->second;
  bytes_ += cost;
  Remember(key, entry);
  // The new entry is spared because its reference is about to be returned. If it alone exceeds the
  // target, all others go, and the total still fits the budget.
  if (bytes_ > budget_) Evict(entry);
  return entry.Picture;
}

void ScaledImageCache::Evict(const Entry& keep) {
  // Least recently used first, down to 7/8 of the budget, so that a run of misses over a full
  // cache sorts once in a while instead of on every miss.
  std::vector<decltype(entries_)::iterator> order;
  order.reserve(entries_.size());
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (&it->second != &keep) order.push_back(it);
  std::sort(order.begin(), order.end(),
            [](const auto& a, const auto& b) { return a->second.LastUse < b->second.LastUse; });
  // With the default 96 MiB budget this is 84 MiB.
  const std::size_t target = budget_ - budget_ / 8;
  ++losses_;
  for (const auto& it : order) {
    if (bytes_ <= target) break;
    // The key lives inside the entry, so the slot is nulled and the cost subtracted before the
    // erase. A negative image number becomes a huge unsigned one and fails the size test.
    const Key& key = it->first;
    if (key.ZoomBits == tableZoom_ && static_cast<unsigned>(key.Library) < LibraryCount) {
      std::vector<Entry*>& slots = table_[static_cast<std::size_t>(key.Library)];
      if (static_cast<std::uint32_t>(key.Image) < slots.size()) slots[static_cast<std::size_t>(key.Image)] = nullptr;
    }
    bytes_ -= CostOf(it->second.Picture);
    entries_.erase(it);
  }
}

const ScaledImage* ScaledImageCache::FindHashed(int library, std::int32_t image, std::uint64_t zoomBits) const {
  const auto found = entries_.find(Key{library, image, zoomBits});
  return found == entries_.end() ? nullptr : &found->second.Picture;
}

void ScaledImageCache::Clear() {
  // Counted even when nothing was held; the clock and the decode count run on.
  ++losses_;
  entries_.clear();
  for (std::vector<Entry*>& slots : table_) slots.clear();
  bytes_ = 0;
  oversized_.reset();
}

void ScaledImageCache::ForgetOtherOpenings(const ImageLibraries& libraries) {
  // With nothing held, Clear is skipped and the loss count stands still, but the opening is still
  // recorded so that Get stops coming here.
  if (!entries_.empty() || oversized_) Clear();
  openings_ = libraries.Openings();
}

}  // namespace tarnwick
