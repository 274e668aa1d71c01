#pragma once

#include <cstdint>

#include <QWidget>

class QLineEdit;

namespace tarnwick {

// "Cell Move": moves every object of one image number down a few rows, or removes them. It
// stays open beside the map; each button press is one undoable step.
class CellMoveWindow : public QWidget {
  Q_OBJECT

 public:
  explicit CellMoveWindow(QWidget* parent = nullptr);

  // Before the window is shown from the menu: every number is typed afresh.
  void EmptyBoxes();

 signals:
  // The typed numbers as read (-1 for an object number that is not a number, 0 for rows);
  // the command itself refuses what is out of range.
  void moveRequested(std::int32_t image, std::int32_t rows);
  void removeRequested(std::int32_t image);

 private:
  QLineEdit* moveImageEdit_;
  QLineEdit* moveRowsEdit_;
  QLineEdit* removeImageEdit_;
};

}  // namespace tarnwick
