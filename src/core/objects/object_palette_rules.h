#pragma once

#include <cstdint>

namespace tarnwick {

class Canvas;

// The rules of the "Objects" palette: the images of one object library in a single row of columns, from
// which the object tool's object is chosen.
struct ObjectPaletteRules {
  // The drop-down list's items; item k shows object library k.
  static constexpr int LibraryItems = 7;

  bool NormalSize = false;  // full size in 48-pixel columns instead of half size in 24
  int LibraryIndex = 0;     // the library shown, from 0

  // A choice in the drop-down list: 0 <= item < 19 shows that library; false for others.
  bool ChooseLibrary(int item);

  // The library's number among the canvas's libraries (ObjectLibraryId), as ObjectLibraryOf
  // gives it for the ObjectNumber LibraryIndex x 65535.
  int LibraryId() const;

  // Applied when the window is shown or the library changes.
  int ColumnWidth() const { return NormalSize ? 48 : 24; }
  // The images' scale, applied at every drawing.
  double Zoom() const { return NormalSize ? 1.0 : 0.5; }
  // The library's image count, at most 65535 and at least 1.
  static int ColumnCount(int imageCount);

  // The chosen object for the grid's current column: an ObjectNumber, or -1 when the column
  // shows no image of the library (imageCount images).
  std::int32_t SelectedObject(int column, int imageCount) const;

  // A grid cell: image `column` of the shown library at the palette's scale, drawn from the
  // cell's top-left corner (tall objects from their top); nothing beyond the library's images.
  void DrawCell(Canvas& canvas, int column, int imageCount, int left, int top) const;
};

}  // namespace tarnwick
