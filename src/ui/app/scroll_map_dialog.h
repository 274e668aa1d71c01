#pragma once

#include <cstdint>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnwick {

struct MapShift {
  std::int32_t Dx = 0;
  std::int32_t Dy = 0;
};

// The Map Scroll dialog. It cannot be cancelled: closing it in any way applies what it holds.
class TFrmScrollMap : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmScrollMap(QWidget* parent = nullptr);

  // Empties both boxes, shows the dialog modally and answers the typed shift (empty gives 0).
  MapShift Run();

  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* EdX;
  QLabel* Label3;
  QLineEdit* EdY;
  QPushButton* Button1;
};

}  // namespace tarnwick
