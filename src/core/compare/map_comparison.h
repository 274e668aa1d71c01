#pragma once

#include <filesystem>

#include "core/compare/live_comparison.h"
#include "core/document/map_value.h"
#include "core/util/result.h"

namespace tarnwick {

// The map being edited against another map, as diff compares them: over the larger width and
// height, a cell outside a map being empty. A differing cell is outlined in the colour of the
// layer that differs (DiffOutlineColours) and lists its differing layers with this map's value
// and the other's; taking the other's value copies those layers.
class MapComparison final : public LiveComparison {
 public:
  explicit MapComparison(MapValue other);

  const MapValue& Other() const { return other_; }

  std::span<const std::uint32_t> Colours() const override;
  std::span<const ComparedSide> Sides() const override;
  std::span<const ComparedSide> TakenSides() const override;
  void CompareAll(const CellColumns& map) override;
  void CompareRect(const CellColumns& map, const CellRect& rect) override;
  std::vector<ListedLayer> ListedAt(const CellColumns& map, std::int32_t x, std::int32_t y) const override;
  bool Take(MapEdit& edit, const CellColumns& map, std::int32_t x, std::int32_t y, ComparedSide side) override;

 private:
  MapValue other_;
  CellColumns otherCells_;
};

// Reads the map to compare with: a regular file holding a map in the current format, read
// whole (a map cut short would show its missing cells as removed). A segment file is refused.
// `map` is untouched on failure.
Result ReadMapToCompareWith(const std::filesystem::path& path, MapValue& map);

}  // namespace tarnwick
