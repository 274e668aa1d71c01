#pragma once

#include <cstdint>

#include <QWidget>

#include "core/objects/object_palette_rules.h"
#include "ui/common/library_cell_painter.h"

class QComboBox;

namespace tarnwick {

class EditorSession;
class ObjectStrip;

// "Objects": the images of one object library side by side, at half size in 24-pixel columns or,
// with "View Normal Object Size", at full size in 48-pixel columns. A click chooses the object
// tool; the placement reads the current column through SelectedObject.
class ObjectPalette : public QWidget {
  Q_OBJECT

 public:
  ObjectPalette(EditorSession& session, QWidget* parent);

  // The ObjectNumber of the current column, -1 when the shown library has no such image.
  std::int32_t SelectedObject() const;
  int LibraryIndex() const { return rules_.LibraryIndex; }

  ObjectStrip* Strip() const { return strip_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int ShownImageCount() const;
  // The columns for the shown library and the scale of "View Normal Object Size".
  void LayOutColumns();
  void ChooseLibrary(int index);
  void DrawCell(QPainter& painter, const QRect& cell, int column);

  EditorSession& session_;
  QComboBox* libraryList_;
  ObjectStrip* strip_;
  LibraryCellPainter cellPainter_;
  // Its NormalSize follows "View Normal Object Size" as the palette shows and draws.
  ObjectPaletteRules rules_;
};

}  // namespace tarnwick
