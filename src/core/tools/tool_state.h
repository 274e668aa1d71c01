#pragma once

#include <cstdint>
#include <optional>

#include "core/document/editor_host.h"
#include "core/document/map_document.h"
#include "core/objects/object_set.h"
#include "core/util/program_random.h"
#include "core/util/shift_state.h"

namespace tarnwick {

// Select picks cells for copying, moving and pasting; its presses change no cell by themselves.
enum class ToolMode : std::uint8_t { Auto = 0, Normal = 1, Fill = 2, FillAttribute = 3, Attribute = 4, Eraser = 5, Select = 6 };

// What the left button places. Value 2 is never set.
enum class DrawMode : std::uint8_t { BigTile = 0, SmallTile = 1, Object = 3, ObjectSet = 4, Light = 5, Door = 6 };

// The main window's tool fields, written by the tool buttons and the palettes.
struct ToolState {
  ToolMode Tool = ToolMode::Auto;  // the main window selects Normal when first shown
  DrawMode Draw = DrawMode::BigTile;
  std::int32_t SelectedTileSet = 0;
  std::int32_t SelectedSmallTileSet = 0;
  std::int32_t LastPickedTile = 0;
  std::int32_t FillDepth = 0;
  std::int32_t FillSourceSet = 0;
  // The palettes' choices: the image chosen in "Tiles" and the ObjectNumber chosen in
  // "Objects" (-1 for none), and a copy of the set chosen in "Object Sets".
  std::int32_t SelectedTile = -1;
  std::int32_t SelectedObject = -1;
  std::optional<ObjectSet> CurrentObjectSet;
  // A drag with the left button paints as a Ctrl-drag does, Ctrl or not.
  bool PaintWhileDragging = false;
};

// What the mouse dispatch works with for a whole run.
struct ToolServices {
  MapDocument& doc;
  ToolState& tools;
  ProgramRandom& random;
  EditorHost& host;
};

// What a tool routine works with during one edit: it reads the document and writes through
// the edit.
struct ToolContext {
  const MapDocument& doc;
  MapEdit& edit;
  ToolState& tools;
  ProgramRandom& random;
  EditorHost& host;
};

}  // namespace tarnwick
