#pragma once

#include <optional>

#include <QDialog>

#include "ui/commands/command_dialogs.h"

class QLineEdit;

namespace tarnwick {

// "Map Size (999x999)", the size dialog of New and Resize. It offers 20 x 20 every time,
// whatever the map.
class MapSizeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit MapSizeDialog(QWidget* parent = nullptr);

  // Shows the dialog modally: the typed size, clamped to 0..999, or nothing when cancelled.
  std::optional<MapSize> Run();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* widthEdit_;
  QLineEdit* heightEdit_;
};

}  // namespace tarnwick
