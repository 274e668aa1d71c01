#pragma once

#include <cstdint>

#include "core/document/cell_rect.h"
#include "core/render/canvas.h"
#include "core/render/cell_drawing.h"
#include "core/render/picture_extent.h"

namespace tarnwick {

// The largest picture each image pass may draw at the current zoom, and the largest label, in
// pixels: how far a cell's drawing can reach from its cell. Big and small tiles, marks and
// labels hang right and down from the cell's top-left corner, objects right and up from its
// bottom-left.
struct PictureReach {
  std::int64_t TileWidth = 0;
  std::int64_t TileHeight = 0;
  std::int64_t SmallWidth = 0;
  std::int64_t SmallHeight = 0;
  std::int64_t ObjectWidth = 0;
  std::int64_t ObjectHeight = 0;
  std::int64_t LabelWidth = 0;
  std::int64_t LabelHeight = 0;
};

class ImageLibraries;

// How far the libraries' largest pictures, and a canvas's largest label, reach at a zoom.
PictureReach LibraryReach(ImageLibraries& libraries, double zoom, LabelSize label = {});

// The cells whose drawing can reach the pixels: a little more, never less.
CellRange ReachingCells(const PixelRect& pixels, double zoom, const PictureReach& reach);

// The pixels the drawing of the cells can reach: a little more, never less.
PixelRect ReachedPixels(const CellRect& cells, double zoom, const PictureReach& reach);

}  // namespace tarnwick
