#pragma once

#include <cstdint>
#include <span>

#include "core/compare/change_outlines.h"
#include "core/document/cell_rect.h"
#include "core/pixels/surface.h"

namespace tarnwick {

// The outlines over the part of the map a view shows, kept as pixels (0, clear, where no line
// lies) so that a frame draws only what changed: a scroll the strips it uncovers, a change of
// marks the pixels around those cells; a new zoom or size, or new marks, all of it. After any
// of these the pixels are what DrawOutlines draws on a clear picture of the view.
class OutlineLayer {
 public:
  // The paint-area pixels [Left, Left + Width) x [Top, Top + Height) at Zoom.
  struct View {
    double Zoom = 1;
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const View&, const View&) = default;
  };

  const Surface& Pixels() const { return pixels_; }
  // What the pixels were last brought to.
  const View& Shown() const { return shown_; }
  // Whether the pixels show `view` as they stand.
  bool Shows(const View& view) const { return valid_ && shown_ == view; }

  // Brings the pixels to `view`, drawing what they do not show yet.
  void Show(const OutlinedCells& cells, std::span<const std::uint32_t> colours, const View& view);
  // The marks of the cells of `rect` changed: the pixels their lines, and the lines their
  // neighbours draw along them, can reach are drawn again. Answers those pixels of the picture; none while nothing is shown.
  PixelRect CellsChanged(const OutlinedCells& cells, std::span<const std::uint32_t> colours, const CellRect& rect);
  // The marks are others: the next Show draws all.
  void Forget() { valid_ = false; }
  // Lets the pixels go, as Forget does.
  void Release();

 private:
  OutlinePlacement Placement() const { return {shown_.Zoom, shown_.Left, shown_.Top}; }
  // Clears the pixels of `area` and draws the lines there again.
  void Redraw(const OutlinedCells& cells, std::span<const std::uint32_t> colours, const PixelRect& area);
  // Moves the kept pixels as a scroll of (dx, dy) moves the view.
  void Shift(std::int64_t dx, std::int64_t dy);

  Surface pixels_;
  View shown_;
  bool valid_ = false;
};

}  // namespace tarnwick
