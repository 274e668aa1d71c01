#include "ui/app/labelled_field.h"

#include <QLabel>
#include <QLineEdit>

namespace tarnwick {

QLineEdit* AddLabelledField(QWidget* parent, const QString& caption, const QRect& labelAt, const char* labelName,
                            const char* editName, const QRect& editAt) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(labelName));
  label->setGeometry(labelAt);
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(editName));
  edit->setGeometry(editAt);
  return edit;
}

}  // namespace tarnwick
