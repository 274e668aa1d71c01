#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/regions/cell_clip.h"
#include "core/util/result.h"

namespace tarnwick {

// The two forms a copied piece takes on the system clipboard, both outside input when read back:
// another editor, another program or a person may have put anything there. An empty clip can be
// written, but neither form reads one back: a clipboard never holds a piece without cells.

// No piece is larger than a whole map.
inline constexpr std::int32_t MaxClipSide = 999;

// The private form, under this MIME type: "TWCL", a version (2 bytes), the width and the height
// (2 bytes each, 1..999), all little-endian; then every cell of the rectangle, column by column,
// as its 15 bytes in map files (the trailer 0); then one bit a cell in the same order, low bit
// first, set for the cells of the piece. A cell outside the piece is all zero, and so are the
// bits past the last cell.
inline constexpr std::string_view ClipMimeType = "application/x-tarnwick-cells";
inline constexpr std::uint16_t ClipBinaryVersion = 1;

std::string EncodeClipBinary(const CellClip& clip);
// Reads the private form. Every length is checked before it is read; bytes of another form, of
// another version, of a size beyond MaxClipSide or of any length but the exact one are refused
// with the reason, and `clip` is left as it was.
Result DecodeClipBinary(std::string_view bytes, CellClip& clip);

// The text form, JSON that reads well in a text editor and can be written by hand:
//   {"format":"tarnwick-cells","version":1,"width":4,"height":2,"cells":[
//   {"x":0,"y":0,"tiles":100,"objects":{"library":2,"image":7}},
//   {"x":1,"y":0}
//   ]}
// One object a cell of the piece, with its place in the piece and each layer that is not empty,
// named as CellLayerName names it: "tiles" and "small-tiles" the image number in their library,
// "objects" {"library", "image"}, "marks" {"back", "front", "extra"}, "animation" {"frames",
// "alpha", "tick"}, "lights" the light value, "doors" {"index", "core", "offset"}. A field left
// out is 0 or false; an object's "image" left out is no image. Cells not listed are holes.
std::string EncodeClipJson(const CellClip& clip);

// More than the text of a whole map of the fullest cells; a longer text is not one of ours.
inline constexpr std::size_t MaxClipJsonBytes = std::size_t{256} << 20;

// Reads the text form, in any order of keys and cells. Text longer than MaxClipJsonBytes (refused
// before it is parsed), text that is not JSON, a key or value outside the form, a size beyond
// MaxClipSide, a cell outside the size or given twice are refused with the place that is wrong
// ("cells[3].objects.image: expected a whole number 0..32766"), and `clip` is left as it was.
Result DecodeClipJson(std::string_view text, CellClip& clip);

}  // namespace tarnwick
