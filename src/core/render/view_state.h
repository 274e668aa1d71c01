#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarnwick {

// One footprint rectangle in cells relative to the cursor cell; left == right ends the list.
struct FootprintRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
};

inline constexpr int FootprintCapacity = 400;

// The main window's view of the map: zoom, cursor preview, footprint and the View menu.
struct ViewState {
  double ZoomFactor = 0.4;
  bool PreviewShown = false;
  std::int32_t PreviewCol = 0;
  std::int32_t PreviewRow = 0;
  std::array<FootprintRect, FootprintCapacity> FootprintRects{};
  std::int32_t FootprintCellWidth = 1;
  std::int32_t FootprintCellHeight = 1;

  bool ShowBackgroundTiles = true;
  bool ShowMiddleTiles = true;
  bool ShowObjects = true;
  bool ShowAttributes = false;
  bool TransparentMiddle = true;

  // Filled from an object set by SetFootprint (object_set_footprint.h).
  void ClearFootprint();
  bool FootprintEmpty() const { return FootprintRects[0].Left == FootprintRects[0].Right; }
};

// Round to nearest, halves to even (the rounding of every scaled size).
int RoundHalfEven(double value);

// The zoom ladder: 0.05 .. 0.20 in steps of 0.05, then 0.40 .. 2.00 in steps of 0.2.
double ZoomLevelAbove(double zoom);  // "Zoom In"
double ZoomLevelBelow(double zoom);  // "Zoom Out"
double LowestZoomLevel();            // 0.05
std::string ZoomLabel(double zoom);  // "100:40"

struct PixelSize {
  int Width = 0;
  int Height = 0;
};

// The paint area covers the whole map at the zoom, plus one pixel for the border lines.
PixelSize PaintAreaSize(std::int32_t mapWidth, std::int32_t mapHeight, double zoom);

// The scroll box moves four cells per step.
struct ScrollSteps {
  int Horizontal = 0;
  int Vertical = 0;
};
ScrollSteps ScrollStepsFor(double zoom);

}  // namespace tarnwick
