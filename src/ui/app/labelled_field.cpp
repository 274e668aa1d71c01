/*
 * Creates a label and an edit box as children of the given parent, which then owns both, and
 * returns only the edit box, because callers read what is typed there.
 */
#include "ui/app/labelled_field.h"

#include <QLabel>
#include <QLineEdit>

#include "ui/app/language.h"

namespace tarnwick {

QLineEdit* AddLabelledField(QWidget* parent, const char* caption, const QRect& labelAt, const char* labelName,
                            const char* editName, const QRect& editAt) {
  auto* label = new QLabel(parent);
  KeepCaptionTranslated(label, caption);
  label->setObjectName(QString::fromLatin1(labelName));
  label->setGeometry(labelAt);
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(editName));
  edit->setGeometry(editAt);
  return edit;
}

}  // namespace tarnwick
