#pragma once

#include <optional>

#include <QDialog>

#include "ui/commands/command_dialogs.h"

class QLineEdit;
class QPushButton;

namespace tarnwick {

// "Map Size (999x999)", the size dialog of New and Resize. It offers 20 x 20 every time,
// whatever the map; when that would shrink the map being resized, Enter does not take the offer
// (Cancel is the default button) until a size is typed.
class MapSizeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit MapSizeDialog(QWidget* parent = nullptr);

  // Shows the dialog modally: the typed size, clamped to 0..999, or nothing when cancelled.
  // `resizing` is the size of the map Resize changes; none for a new map.
  std::optional<MapSize> Run(std::optional<MapSize> resizing = std::nullopt);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* widthEdit_;
  QLineEdit* heightEdit_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

}  // namespace tarnwick
