#include "ui/app/labelled_field.h"

#include <QLabel>
#include <QLineEdit>

namespace tarnwick {

void AddLabelledField(QWidget* parent, const QString& caption, const QRect& labelAt, QLabel*& label,
                      const char* editName, const QRect& editAt, QLineEdit*& edit) {
  label = new QLabel(caption, parent);
  label->setGeometry(labelAt);
  edit = new QLineEdit(parent);
  edit->setObjectName(editName);
  edit->setGeometry(editAt);
}

}  // namespace tarnwick
