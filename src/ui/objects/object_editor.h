#pragma once

#include <QDialog>

namespace tarnwick {

// The object editor, a modal window composing one object set. Filled in later.
class TFrmObjEdit : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmObjEdit(QWidget* parent);
};

}  // namespace tarnwick
