/*
 * Gives menu titles and items keyboard mnemonics that differ from their neighbours' while a free
 * letter remains. KeepMnemonics attaches a BarKeeper to the bar, which handles the titles at once
 * and again on action events, and passes each menu to KeepMenu. That recurses into submenus and
 * repeats the assignment whenever a menu is about to show. AssignMnemonics does the work for one
 * list of sibling actions.
 */
#include "ui/common/mnemonics.h"

#include <QAction>
#include <QEvent>
#include <QList>
#include <QMenu>
#include <QMenuBar>

namespace tarnwick {

namespace {

constexpr QChar Mark = QLatin1Char('&');
// Set on a menu once its items are kept, so that it is connected once.
constexpr const char* KeptProperty = "tarnwickMnemonicsKept";

// The positions of the caption's characters that could carry a mnemonic, those that start a
// word first.
QList<qsizetype> Candidates(const QString& caption) {
  QList<qsizetype> wordStarts;
  QList<qsizetype> others;
  bool inWord = false;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    const QChar c = caption[i];
    if (c == Mark) {
      ++i;  // "&&" shows one ampersand
      inWord = false;
      continue;
    }
    if (c.isLetterOrNumber()) {
      (inWord ? others : wordStarts).push_back(i);
      inWord = true;
    } else {
      inWord = false;
    }
  }
  return wordStarts + others;
}

// Mnemonics already written are collected first, so that an early item is not given a letter a
// later one carries: with "Copy" before "&Close", C is taken and "Copy" becomes "C&opy".
void AssignMnemonics(const QList<QAction*>& actions) {
  QSet<QChar> taken;
  for (const QAction* action : actions)
    if (const QChar mnemonic = MnemonicOf(action->text()); !mnemonic.isNull()) taken.insert(mnemonic);
  for (QAction* action : actions) {
    if (action->isSeparator() || action->text().isEmpty()) continue;
    const QString caption = WithMnemonic(action->text(), taken);
    // On the bar, setText raises ActionChanged and so re-enters this function through BarKeeper;
    // this ends because a caption that has its mnemonic comes back unchanged.
    if (caption != action->text()) action->setText(caption);
  }
}

void KeepMenu(QMenu& menu) {
  if (menu.property(KeptProperty).toBool()) return;
  menu.setProperty(KeptProperty, true);
  const auto keep = [&menu] {
    AssignMnemonics(menu.actions());
    for (const QAction* action : menu.actions())
      if (action->menu() != nullptr) KeepMenu(*action->menu());
  };
  QObject::connect(&menu, &QMenu::aboutToShow, &menu, keep);
  keep();
}

// Watches the bar for menus coming, going and changing their titles.
class BarKeeper : public QObject {
 public:
  explicit BarKeeper(QMenuBar& bar) : QObject(&bar), bar_(bar) {
    bar.installEventFilter(this);
    Keep();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == &bar_ && (type == QEvent::ActionAdded || type == QEvent::ActionChanged)) Keep();
    return QObject::eventFilter(watched, event);
  }

 private:
  void Keep() {
    AssignMnemonics(bar_.actions());
    for (const QAction* action : bar_.actions())
      if (action->menu() != nullptr) KeepMenu(*action->menu());
  }

  QMenuBar& bar_;
};

}  // namespace

QChar MnemonicOf(const QString& caption) {
  // The bound leaves out a lone ampersand at the end, which marks nothing. Stepping over both
  // halves of "&&" keeps the second from being read as a mark, so "A&&B" gives a null character.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != Mark) continue;
    if (caption[i + 1] != Mark) return caption[i + 1].toUpper();
    ++i;
  }
  return {};
}

QString ShownCaption(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] != Mark) {
      shown += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == Mark) {
      shown += Mark;
      ++i;
    }
  }
  return shown;
}

QString WithMnemonic(const QString& caption, QSet<QChar>& taken) {
  if (const QChar mnemonic = MnemonicOf(caption); !mnemonic.isNull()) {
    taken.insert(mnemonic);
    return caption;
  }
  for (const qsizetype at : Candidates(caption)) {
    const QChar letter = caption[at].toUpper();
    if (taken.contains(letter)) continue;
    taken.insert(letter);
    QString marked = caption;
    marked.insert(at, Mark);
    return marked;
  }
  return caption;
}

// The bar owns the keeper as its QObject parent and deletes it.
void KeepMnemonics(QMenuBar& bar) { new BarKeeper(bar); }

}  // namespace tarnwick
