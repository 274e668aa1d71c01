#pragma once

#include <QDialog>

namespace tarnwick {

// The object editor, a modal window composing one object set. Created hidden at start-up; the
// editing arrives with it.
class ObjectEditorWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ObjectEditorWindow(QWidget* parent);
};

}  // namespace tarnwick
