#pragma once

#include <cstdint>

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace tarnwick {

// Asks for a cell's door: its number, the DoorCore flag and its offset.
class DoorDialog : public QDialog {
  Q_OBJECT

 public:
  explicit DoorDialog(QWidget* parent);

  // Opens on a door byte (DoorCore in bit 7) and an offset; false, changing nothing, unless it
  // is closed with OK, when both hold the typed values (low 8 bits).
  bool Ask(std::uint8_t& doorByte, std::uint8_t& offset);

 private:
  QCheckBox* coreBox_;
  QLineEdit* indexEdit_;
  QLineEdit* offsetEdit_;
};

}  // namespace tarnwick
