#include "ui/common/labelled_field.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>

#include "ui/common/language.h"

namespace tarnwick {

QLineEdit* AddLabelledField(QWidget* parent, const char* caption, const QRect& labelAt, const char* labelName,
                            const char* editName, const QRect& editAt) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(labelName));
  label->setGeometry(labelAt);
  // A caption longer than its place in the design (a translation) grows to the left, so that it
  // still ends where the design ends it, before its edit box.
  KeepTranslated(label, caption, [label, labelAt](const QString& text) {
    label->setText(text);
    const int needed = label->sizeHint().width();
    QRect place = labelAt;
    if (needed > place.width()) place.setLeft(std::max(0, place.right() + 1 - needed));
    label->setGeometry(place);
  });
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(editName));
  edit->setGeometry(editAt);
  // The caption names the box to a screen reader, and its mnemonic puts the cursor there.
  label->setBuddy(edit);
  return edit;
}

}  // namespace tarnwick
