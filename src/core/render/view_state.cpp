#include "core/render/view_state.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "core/util/map_units.h"

namespace tarnwick {

namespace {

// A scroll step moves four cells.
constexpr double ScrollStepCells = 4;

constexpr std::array<double, 13> ZoomLadder = {0.05, 0.10, 0.15, 0.20, 0.40, 0.60, 0.80,
                                               1.00, 1.20, 1.40, 1.60, 1.80, 2.00};

// The ladder step nearest to a factor, so a factor that drifted a little still steps cleanly.
std::size_t NearestLadderIndex(double zoom) {
  std::size_t best = 0;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < ZoomLadder.size(); ++i) {
    const double distance = std::fabs(ZoomLadder[i] - zoom);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

int RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  // Default rounding mode: nearest, ties to even.
  const double rounded = std::nearbyint(value);
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

double ZoomLevelAbove(double zoom) {
  const std::size_t i = NearestLadderIndex(zoom);
  return ZoomLadder[i + 1 < ZoomLadder.size() ? i + 1 : i];
}

double ZoomLevelBelow(double zoom) {
  const std::size_t i = NearestLadderIndex(zoom);
  return ZoomLadder[i > 0 ? i - 1 : 0];
}

double LowestZoomLevel() { return ZoomLadder.front(); }

std::string ZoomLabel(double zoom) { return "100:" + std::to_string(RoundHalfEven(100.0 * zoom)); }

PixelSize PaintAreaSize(std::int32_t mapWidth, std::int32_t mapHeight, double zoom) {
  // Rounded in double and clamped, so no map size or zoom can overflow the + 1.
  const auto side = [zoom](std::int32_t cells, int cellPixels) {
    const int rounded = RoundHalfEven(static_cast<double>(cells) * cellPixels * zoom);
    return rounded < std::numeric_limits<int>::max() ? rounded + 1 : rounded;
  };
  return PixelSize{side(mapWidth, CellWidth), side(mapHeight, CellHeight)};
}

ScrollSteps ScrollStepsFor(double zoom) {
  return ScrollSteps{RoundHalfEven(ScrollStepCells * CellWidth * zoom), RoundHalfEven(ScrollStepCells * CellHeight * zoom)};
}

void ViewState::ClearFootprint() { FootprintRects.fill(FootprintRect{}); }

}  // namespace tarnwick
