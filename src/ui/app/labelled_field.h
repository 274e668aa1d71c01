#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace tarnwick {

// A caption and the edit box it names, at the fixed places of a fixed-size dialog. The edit
// box is named so tests can find it.
void AddLabelledField(QWidget* parent, const QString& caption, const QRect& labelAt, QLabel*& label,
                      const char* editName, const QRect& editAt, QLineEdit*& edit);

}  // namespace tarnwick
