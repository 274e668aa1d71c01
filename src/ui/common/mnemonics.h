#pragma once

#include <QChar>
#include <QSet>
#include <QString>

class QMenuBar;

namespace tarnwick {

// The letter or digit a caption's mnemonic marks ("Save &As" gives 'A'), upper-cased; a null
// character when it marks none. "&&" is an ampersand shown as such.
QChar MnemonicOf(const QString& caption);

// The caption shown, without its mnemonic's mark ("Save &As" gives "Save As").
QString ShownCaption(const QString& caption);

// `caption` with a mnemonic when it has none: the first letter or digit starting one of its words
// that `taken` does not hold, else the first such letter or digit anywhere in it; unchanged when
// it has one already or none is free. The mnemonic it ends with, if any, is added to `taken`.
QString WithMnemonic(const QString& caption, QSet<QChar>& taken);

// Every menu of the bar, its submenus and the bar's own titles keep a mnemonic per item that no
// other item beside it has: items that come without one (a dock's show/hide item, a recent file
// past the ninth, a caption that changed) are given one whenever their menu is about to show.
// Mnemonics written into the captions stay as they are.
void KeepMnemonics(QMenuBar& bar);

}  // namespace tarnwick
