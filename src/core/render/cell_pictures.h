#pragma once

// Which pictures a cell draws: the one table of rules that every drawing of the map follows
// (the view's full repaint, its bands, its tiles and region redraws, the overview and the
// export). A drawing runs its passes in order, each over all its cells before the next: big
// tiles, small tiles, objects, then each cell's marks.

#include <cstdint>
#include <string>

#include "core/document/map_cell.h"
#include "core/imagelib/library_ids.h"
#include "core/render/picture_extent.h"
#include "core/util/map_units.h"

namespace tarnwick {

struct ViewState;

// What a drawing shows: the View menu's switches for the view; the overview has its own.
struct LayerSwitches {
  bool BigTiles = true;
  bool SmallTiles = true;
  bool Objects = true;
  bool Attributes = false;  // marks 58 and 59, and the animation star
  bool TransparentSmallTiles = true;
  bool Markers = true;  // light marks and door labels, which the view always draws
  friend bool operator==(const LayerSwitches&, const LayerSwitches&) = default;

  static LayerSwitches Of(const ViewState& view);
  // The overview picture: every image layer, small tiles with black left out, and no marks.
  static constexpr LayerSwitches Overview() { return {true, true, true, false, true, false}; }
};

enum class DrawPass : std::uint8_t { BigTiles, SmallTiles, Objects, Marks };

inline bool PassShown(DrawPass pass, const LayerSwitches& switches) {
  switch (pass) {
    case DrawPass::BigTiles: return switches.BigTiles;
    case DrawPass::SmallTiles: return switches.SmallTiles;
    case DrawPass::Objects: return switches.Objects;
    case DrawPass::Marks: return switches.Markers || switches.Attributes;
  }
  return false;
}

// What the passes read of a cell: a picture number, -1 for none. A big tile belongs to the cell
// at the top-left of its 2 x 2 block, the one with an even column and row; BackMark makes the
// number one that no library holds, as the accessors answer.
inline bool StartsBigTile(std::int64_t col, std::int64_t row) { return col % 2 == 0 && row % 2 == 0; }
inline std::int32_t BigTileOf(const MapCell& cell) { return std::int32_t{cell.BackImage} - 1; }
inline std::int32_t SmallTileOf(const MapCell& cell) { return std::int32_t{cell.MiddleImage} - 1; }
// Objects: ObjectNumberOf (map_cell.h).

// A cell's marks packed into one value, 0 for none: flags in the low byte, DoorIndex and
// DoorOffset above.
inline constexpr std::int32_t HasExtra = 1;
inline constexpr std::int32_t HasFrontMark = 2;
inline constexpr std::int32_t IsAnimated = 4;
inline constexpr std::int32_t HasLight = 8;
inline std::int32_t MarksOf(const MapCell& cell) {
  return (cell.ExtraImage != 0 ? HasExtra : 0) | ((cell.FrontImage & FrontMark) != 0 ? HasFrontMark : 0) |
         ((cell.AniFrame & 0x7F) != 0 ? IsAnimated : 0) | (cell.Light != 0 ? HasLight : 0) |
         (std::int32_t{cell.DoorIndex} << 8) | (std::int32_t{cell.DoorOffset} << 16);
}
inline std::uint8_t DoorIndexOf(std::int32_t marks) { return static_cast<std::uint8_t>(marks >> 8); }
inline std::uint8_t DoorOffsetOf(std::int32_t marks) { return static_cast<std::uint8_t>(marks >> 16); }

// The picture a pass draws for a number it read (not negative).
struct PassPicture {
  int Library;
  std::int32_t Image;
  bool Keyed;  // black left out
  PictureAnchor Anchor;
};
inline PassPicture BigTilePicture(std::int32_t n) { return {LibraryTiles, n, false, PictureAnchor::TopLeft}; }
inline PassPicture SmallTilePicture(std::int32_t n, bool transparent) {
  return {LibrarySmTiles, n, transparent, PictureAnchor::TopLeft};
}
inline PassPicture ObjectPicture(std::int32_t n) {
  return {ObjectLibraryId(ObjectLibraryOf(n)), ObjectImageOf(n), true, PictureAnchor::BottomLeft};
}
inline PassPicture MarkPicture(int image) { return {LibrarySmTiles, image, true, PictureAnchor::TopLeft}; }

// The corner of cell (col, row) that a picture with the anchor is placed by.
inline MapPoint CornerOf(std::int64_t col, std::int64_t row, PictureAnchor anchor) {
  return {col * CellWidth, (anchor == PictureAnchor::TopLeft ? row : row + 1) * CellHeight};
}

// Door labels need room: they are written from 100:90 up.
inline constexpr double DoorLabelMinZoom = 0.9;

inline std::string DoorLabel(std::int32_t marks) {
  const std::uint8_t doorIndex = DoorIndexOf(marks);
  return std::string((doorIndex & DoorCore) != 0 ? "Dx" : "D") + std::to_string(doorIndex & 0x7F) + "/" +
         std::to_string(DoorOffsetOf(marks));
}

// Whether the marks pass writes text for such marks (or for several or-ed together): the
// animation star with the attributes, door labels from 100:90 up.
inline bool WritesText(const LayerSwitches& switches, double zoom, std::int32_t marks) {
  return (switches.Attributes && (marks & IsAnimated) != 0) ||
         (switches.Markers && zoom >= DoorLabelMinZoom && DoorIndexOf(marks) > 0);
}

// The marks pass of one cell, in its order: picture(PassPicture) for marks 58, 59 (with the
// attributes) and 57 (a light), text(string) for the star and the door label, both written at
// the cell's top-left corner. Texts only `withText`.
template <typename Picture, typename Text>
void ForEachMark(std::int32_t marks, const LayerSwitches& switches, double zoom, bool withText, Picture picture,
                 Text text) {
  if (switches.Attributes) {
    if ((marks & HasExtra) != 0) picture(MarkPicture(MarkExtra));
    if ((marks & HasFrontMark) != 0) picture(MarkPicture(MarkFront));
    if (withText && (marks & IsAnimated) != 0) text(std::string("*"));
  }
  if (!switches.Markers) return;
  if ((marks & HasLight) != 0) picture(MarkPicture(MarkLight));
  if (withText && zoom >= DoorLabelMinZoom && DoorIndexOf(marks) > 0) text(DoorLabel(marks));
}

}  // namespace tarnwick
