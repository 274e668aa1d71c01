/*
 * Packs the fields of one cell layer into a single number, unpacks them again, and turns layers
 * and sets of layers into text and back. LayerValue and SetLayerValue must use the same shifts,
 * and LayerValueLimit the same widths, so a change to one packing concerns all three. The text
 * functions go through CellLayerName, which is the one place that spells the names.
 */
#include "core/document/cell_layers.h"

namespace tarnwick {

namespace {

constexpr std::uint16_t Low15(std::uint32_t value) { return static_cast<std::uint16_t>(value & ImageMask); }
constexpr std::uint8_t Byte(std::uint32_t value, int shift) { return static_cast<std::uint8_t>(value >> shift); }

}  // namespace

std::uint32_t LayerValue(const MapCell& cell, CellLayer layer) {
  switch (layer) {
    case CellLayer::BigTile: return cell.BackImage & ImageMask;
    case CellLayer::SmallTile: return cell.MiddleImage;
    case CellLayer::Object: return std::uint32_t{cell.ObjectLibrary} << 16 | (cell.FrontImage & ImageMask);
    case CellLayer::Marks:
      // ExtraImage 5 with FrontMark set and BackMark clear gives 5 << 2 | 2 = 22.
      return std::uint32_t{cell.ExtraImage} << 2 | ((cell.FrontImage & FrontMark) != 0 ? 2u : 0u) |
             ((cell.BackImage & BackMark) != 0 ? 1u : 0u);
    case CellLayer::Animation: return std::uint32_t{cell.AniTick} << 8 | cell.AniFrame;
    case CellLayer::Light: return cell.Light;
    case CellLayer::Door: return std::uint32_t{cell.DoorOffset} << 8 | cell.DoorIndex;
  }
  // Reached only by a value that is none of the enumerators.
  return 0;
}

void SetLayerValue(MapCell& cell, CellLayer layer, std::uint32_t value) {
  switch (layer) {
    case CellLayer::BigTile:
      // The mark shares this field with the image but belongs to Marks, so its bit is carried over
      // from the cell.
      cell.BackImage = static_cast<std::uint16_t>((cell.BackImage & BackMark) | Low15(value));
      return;
    case CellLayer::SmallTile: cell.MiddleImage = static_cast<std::uint16_t>(value); return;
    case CellLayer::Object:
      cell.FrontImage = static_cast<std::uint16_t>((cell.FrontImage & FrontMark) | Low15(value));
      cell.ObjectLibrary = Byte(value, 16);
      return;
    case CellLayer::Marks:
      // The reverse of the case above: the image bits stay and only the mark is replaced. A value
      // of 22 clears BackMark, sets FrontMark and leaves 22 >> 2 = 5 for ExtraImage.
      cell.BackImage = static_cast<std::uint16_t>((cell.BackImage & ImageMask) | ((value & 1u) != 0 ? BackMark : 0));
      cell.FrontImage = static_cast<std::uint16_t>((cell.FrontImage & ImageMask) | ((value & 2u) != 0 ? FrontMark : 0));
      cell.ExtraImage = static_cast<std::uint16_t>(value >> 2);
      return;
    case CellLayer::Animation:
      cell.AniFrame = Byte(value, 0);
      cell.AniTick = Byte(value, 8);
      return;
    case CellLayer::Light: cell.Light = Byte(value, 0); return;
    case CellLayer::Door:
      cell.DoorIndex = Byte(value, 0);
      cell.DoorOffset = Byte(value, 8);
      return;
  }
}

std::uint32_t LayerValueLimit(CellLayer layer) {
  switch (layer) {
    case CellLayer::BigTile: return ImageMask;
    case CellLayer::SmallTile: return 0xFFFF;
    case CellLayer::Object: return 0xFFu << 16 | ImageMask;
    case CellLayer::Marks: return 0xFFFFu << 2 | 3u;
    case CellLayer::Animation: return 0xFFFF;
    case CellLayer::Light: return 0xFF;
    case CellLayer::Door: return 0xFFFF;
  }
  return 0;
}

std::string_view CellLayerName(CellLayer layer) {
  switch (layer) {
    case CellLayer::BigTile: return "tiles";
    case CellLayer::SmallTile: return "small-tiles";
    case CellLayer::Object: return "objects";
    case CellLayer::Marks: return "marks";
    case CellLayer::Animation: return "animation";
    case CellLayer::Light: return "lights";
    case CellLayer::Door: return "doors";
  }
  return "";
}

std::optional<CellLayer> CellLayerNamed(std::string_view name) {
  // An empty name matches no layer here, which is how empty list items come to be refused.
  for (const CellLayer layer : AllCellLayers)
    if (CellLayerName(layer) == name) return layer;
  return std::nullopt;
}

std::string CellLayerSetText(CellLayerSet layers) {
  if (layers == CellLayerSet::All()) return "all";
  if (layers.Empty()) return "none";
  std::string text;
  for (const CellLayer layer : AllCellLayers) {
    if (!layers.Has(layer)) continue;
    if (!text.empty()) text += ',';
    text += CellLayerName(layer);
  }
  return text;
}

std::optional<CellLayerSet> ParseCellLayerSet(std::string_view text) {
  if (text == "all") return CellLayerSet::All();
  if (text == "none") return CellLayerSet{};
  CellLayerSet layers;
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma the count is npos, and substr then takes all the remaining text. After
    // "tiles," an empty item remains, so a trailing comma fails. So does "all" or "none" inside a
    // list, since neither names a layer.
    const std::optional<CellLayer> layer = CellLayerNamed(text.substr(0, comma));
    if (!layer) return std::nullopt;
    layers = layers.With(*layer);
    if (comma == std::string_view::npos) return layers;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace tarnwick
