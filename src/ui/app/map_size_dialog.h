#pragma once

#include <cstdint>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnwick {

// The map size dialog of New and Resize. It offers 20 x 20 every time, whatever the map.
class TFrmMapSize : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmMapSize(QWidget* parent = nullptr);

  // Shows the dialog modally; false when cancelled. The size is then MapWidth() x MapHeight().
  bool Run();
  std::int32_t MapWidth() const { return width_; }
  std::int32_t MapHeight() const { return height_; }

  QLabel* Label1;
  QLineEdit* EdWidth;
  QLabel* Label2;
  QLineEdit* EdHeight;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::int32_t width_ = 20;
  std::int32_t height_ = 20;
};

}  // namespace tarnwick
