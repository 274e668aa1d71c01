#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tarnwick {

// "About": the program's name beside its emblem. Made at start-up; no menu item opens it.
class TTAboutForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTAboutForm(QWidget* parent);

  QLabel* AboutImage() const { return aboutImage_; }
  QLabel* AboutLabel() const { return aboutLabel_; }
  QPushButton* OKButton() const { return okButton_; }

 private:
  void OKButtonClick();

  QLabel* aboutImage_;
  QLabel* aboutLabel_;
  QPushButton* okButton_;
};

}  // namespace tarnwick
