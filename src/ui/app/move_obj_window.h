#pragma once

#include <cstdint>

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnwick {

// The Cell Move window: moves every object of one image number down a few rows, or removes
// them. It stays open on top beside the map; each button press is one undoable step.
class TFrmMoveObj : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmMoveObj(QWidget* parent = nullptr);

  // Empties the boxes and shows the window.
  void Open();

  QLabel* Label1;
  QLineEdit* Edit1;
  QLabel* Label3;
  QLineEdit* Edit3;
  QPushButton* Button1;
  QLabel* Label4;
  QLineEdit* Edit4;
  QPushButton* Button2;

 signals:
  // The typed numbers as read (-1 for an object number that is not a number, 0 for rows);
  // the command itself refuses what is out of range.
  void MoveRequested(std::int32_t image, std::int32_t rows);
  void RemoveRequested(std::int32_t image);

 private:
  void Button1Click();
  void Button2Click();

  bool placed_ = false;  // centred on the desktop the first time only
};

}  // namespace tarnwick
