#pragma once

#include <QDialog>

namespace tarnwick {

// Asks for a cell's door values. Filled in later.
class TFrmDoorDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmDoorDlg(QWidget* parent);
};

}  // namespace tarnwick
