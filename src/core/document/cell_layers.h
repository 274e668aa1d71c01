#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/document/map_cell.h"

namespace tarnwick {

// The layers of a cell, as copying, pasting, comparing and merging maps see it. Every byte of a
// cell but the trailer (always written as 10) belongs to exactly one layer, so two cells that
// agree in every layer are the same cell.
enum class CellLayer : std::uint8_t {
  BigTile,    // BackImage without BackMark
  SmallTile,  // MiddleImage
  Object,     // FrontImage without FrontMark, with ObjectLibrary
  Marks,      // BackMark, FrontMark and ExtraImage
  Animation,  // AniFrame (AniAlpha included) and AniTick
  Light,      // Light
  Door,       // DoorIndex (DoorCore included) and DoorOffset
};
inline constexpr int CellLayerCount = 7;
inline constexpr std::array<CellLayer, CellLayerCount> AllCellLayers = {
    CellLayer::BigTile, CellLayer::SmallTile, CellLayer::Object, CellLayer::Marks,
    CellLayer::Animation, CellLayer::Light, CellLayer::Door};

// A layer's fields packed into one number, for comparing and showing: equal numbers, equal
// fields. BigTile and SmallTile: the stored reference (image + 1, 0 for none); Object:
// ObjectLibrary << 16 | image reference; Marks: ExtraImage << 2 | FrontMark << 1 | BackMark;
// Animation: AniTick << 8 | AniFrame; Light: Light; Door: DoorOffset << 8 | DoorIndex.
std::uint32_t LayerValue(const MapCell& cell, CellLayer layer);
// Writes a layer's fields from a packed number (the inverse of LayerValue; bits it does not use
// are ignored). The other layers' fields stay.
void SetLayerValue(MapCell& cell, CellLayer layer, std::uint32_t value);
// Copies one layer's fields from `from`, leaving the others.
inline void CopyLayer(MapCell& to, const MapCell& from, CellLayer layer) {
  SetLayerValue(to, layer, LayerValue(from, layer));
}
// The largest packed value a layer can hold.
std::uint32_t LayerValueLimit(CellLayer layer);

// The name a layer has in scripts, JSON and messages: "tiles", "small-tiles", "objects", "marks",
// "animation", "lights", "doors".
std::string_view CellLayerName(CellLayer layer);
std::optional<CellLayer> CellLayerNamed(std::string_view name);

// A set of layers.
class CellLayerSet {
 public:
  constexpr CellLayerSet() = default;
  static constexpr CellLayerSet All() { return CellLayerSet((1u << CellLayerCount) - 1); }
  static constexpr CellLayerSet Of(CellLayer layer) { return CellLayerSet(Bit(layer)); }

  constexpr bool Has(CellLayer layer) const { return (bits_ & Bit(layer)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr CellLayerSet With(CellLayer layer) const { return CellLayerSet(bits_ | Bit(layer)); }
  constexpr CellLayerSet Without(CellLayer layer) const { return CellLayerSet(bits_ & ~Bit(layer)); }
  constexpr std::uint8_t Bits() const { return bits_; }
  static constexpr CellLayerSet FromBits(std::uint32_t bits) { return CellLayerSet(bits & All().bits_); }
  friend constexpr bool operator==(CellLayerSet, CellLayerSet) = default;

 private:
  constexpr explicit CellLayerSet(std::uint32_t bits) : bits_(static_cast<std::uint8_t>(bits)) {}
  static constexpr std::uint32_t Bit(CellLayer layer) { return 1u << static_cast<unsigned>(layer); }
  std::uint8_t bits_ = 0;
};

// "all", or names joined by commas in the order of AllCellLayers ("tiles,objects"); "none" for
// the empty set.
std::string CellLayerSetText(CellLayerSet layers);
// Reads that form ("all", "none", or names separated by commas, in any order, each once or
// more). Nothing for a name that is no layer or an empty item.
std::optional<CellLayerSet> ParseCellLayerSet(std::string_view text);

}  // namespace tarnwick
