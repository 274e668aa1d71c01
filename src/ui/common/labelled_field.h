#pragma once

#include <QRect>
#include <QString>

class QLineEdit;
class QWidget;

namespace tarnwick {

// A caption and the edit box it names, at the fixed places of a fixed-size dialog. Both carry
// the names the window's design gives them, so they can be found by name. The caption (a
// literal) follows the interface's language; it is the box's buddy, so it names the box and its
// mnemonic leads there.
QLineEdit* AddLabelledField(QWidget* parent, const char* caption, const QRect& labelAt, const char* labelName,
                            const char* editName, const QRect& editAt);

}  // namespace tarnwick
