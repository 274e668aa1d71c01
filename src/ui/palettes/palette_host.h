#pragma once

#include <string>

namespace tarnwick {

class TQbImages;
struct ToolState;

// What the palette windows need of the main window. The main window implements it.
class PaletteHost {
 public:
  virtual ~PaletteHost() = default;

  virtual ToolState& Tools() = 0;
  virtual TQbImages& TilesLibrary() = 0;
  virtual TQbImages& SmallTilesLibrary() = 0;
  // A full repaint of the map view (F5 in the "Palette" window).
  virtual void RepaintMap() = 0;
  // A click in "Tiles" selects the Normal tool: its tool button must show pressed.
  virtual void ShowNormalToolPressed() = 0;
  virtual std::string StartDirectory() const = 0;
};

}  // namespace tarnwick
