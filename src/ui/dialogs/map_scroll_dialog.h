#pragma once

#include <QDialog>

#include "ui/commands/command_dialogs.h"

class QLineEdit;

namespace tarnwick {

// "Edit Map X,Y", the Map Scroll dialog. It cannot be cancelled: closing it in any way applies
// what it holds.
class MapScrollDialog : public QDialog {
  Q_OBJECT

 public:
  explicit MapScrollDialog(QWidget* parent = nullptr);

  // Empties both boxes, shows the dialog modally and answers the typed shift (empty gives 0).
  MapShift Run();

 private:
  QLineEdit* xEdit_;
  QLineEdit* yEdit_;
};

}  // namespace tarnwick
