#pragma once

#include <QDialog>

namespace tarnwick {

// "About": the program's name and version beside its emblem, opened from Help > About.
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent);
};

}  // namespace tarnwick
