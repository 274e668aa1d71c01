#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/document/cell_layers.h"
#include "core/document/map_cell.h"

namespace tarnwick {

// A layer's packed value (LayerValue) in words, appended to `text`, as diff, merge and the
// version-control text of a map show it:
//   tiles        "none", "image 311 (set 6, piece 11)"
//   small-tiles  "none", "image 57"
//   objects      "none", "image 45 of Objects3.qbl"; a library beyond the eighteen is named by
//                its number ("image 2 of library 20, drawn from Objects.qbl"), and one whose
//                image is none is named all the same ("none, library Objects3.qbl")
//   marks        "none", or of "back mark", "front mark", "extra 5" those that are set
//   animation    "none", or "frames 3", "tick 5", "alpha" for those that are not zero
//   lights       "none", "light 2"
//   doors        "none", or "door 1", "core", "offset 3" for those that are not zero
// Images are counted from 0, as the palettes show them. Appending reuses the text's room, so a
// caller that words a million cells keeps one text.
void AppendLayerWords(std::string& text, CellLayer layer, std::uint32_t value);

// The layer's name and several of its values, each in words after its label, appended:
// "tiles: " then "none -> image 3 (set 0, piece 3)" for the labels "" and " -> ".
struct LabelledValue {
  const char* Label;
  std::uint32_t Value;
};
void AppendLayerValuesWords(std::string& text, CellLayer layer, std::initializer_list<LabelledValue> values);

// Every layer of the cell that holds anything, as "tiles: ...; objects: ...", appended; nothing
// for an empty cell. Answers whether it appended anything.
bool AppendCellWords(std::string& text, const MapCell& cell);

// A whole number appended to text without a temporary.
void AppendNumber(std::string& text, std::int64_t value);
// "KEY":NUMBER, a member of a JSON object, appended; `key` is one of ours, in need of no escapes.
void AppendJsonNumber(std::string& text, std::string_view key, std::int64_t value);

}  // namespace tarnwick
