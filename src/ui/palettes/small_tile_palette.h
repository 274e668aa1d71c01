#pragma once

#include "ui/palettes/set_palette.h"

namespace tarnwick {

// "Small Tile": one row per small-tile set, for the small-tile tools. Its grid fills the window.
class SmallTilePalette : public SetPalette {
  Q_OBJECT

 public:
  SmallTilePalette(EditorSession& session, QWidget* parent);
};

}  // namespace tarnwick
