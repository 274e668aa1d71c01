/*
 * Checks that the editor can be worked from the keyboard and followed by a screen reader. Two
 * table tests cover the functions that read, strip and add the marked letter of a caption. The
 * rest start the editor and walk what it really built: menus by recursion, controls through
 * OwnWidgets, the focus by sending Tab keys. OwnWidgets picks widgets by object name, so a control
 * without a name is passed over by the walks that use it. Most checks inside the walks are
 * expectations, so one run reports many failing items.
 */
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QDockWidget>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QtTest/QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "support/map_fixture.h"
#include "ui/commands/document_commands.h"
#include "ui/common/mnemonics.h"
#include "ui/objects/editor_canvas.h"
#include "ui/objects/object_editor_window.h"
#include "ui/objects/object_set_window.h"
#include "ui/overview/overview_dock.h"
#include "ui/overview/overview_map.h"
#include "ui/palettes/object_palette.h"
#include "ui/palettes/palette_grid.h"
#include "ui/segments/segment_window.h"

namespace tarnwick::testing {
namespace {

// A doubled ampersand is a shown one and marks nothing, so in "&&Tom && &Jerry" the first single
// mark is the one before J. A mark at the very end has no letter to mark and is dropped from the
// shown text.
TEST(MnemonicsTest, TheMarkedLetterAndTheCaptionShown) {
  struct Case {
    const char* caption;
    char mnemonic;  // 0: none
    const char* shown;
  };
  const Case table[] = {
      {"&Open", 'O', "Open"},          {"Save &As", 'A', "Save As"},   {"E&xit", 'X', "Exit"},
      {"Plain", 0, "Plain"},           {"Fish && Chips", 0, "Fish & Chips"},
      {"&&Tom && &Jerry", 'J', "&Tom & Jerry"},
      {"Ends with &", 0, "Ends with "}, {"&1 demo.map", '1', "1 demo.map"}, {"", 0, ""},
  };
  for (const Case& c : table) {
    const QChar mnemonic = MnemonicOf(QString::fromLatin1(c.caption));
    // No mnemonic is the null QChar, which the menu walk below tests with isNull(). The letter
    // comes back in upper case, "E&xit" giving X, so comparing two mnemonics ignores case.
    EXPECT_EQ(mnemonic, c.mnemonic == 0 ? QChar() : QChar::fromLatin1(c.mnemonic)) << c.caption;
    EXPECT_EQ(ShownCaption(QString::fromLatin1(c.caption)), QString::fromLatin1(c.shown)) << c.caption;
  }
}

// WithMnemonic tries the first letters of words before the others. "Open Recent" with O and F
// taken gets R, though p comes sooner; with O and R taken no word start is left and p gets it.
// Case does not count: with A taken, "Aa" has nothing free.
TEST(MnemonicsTest, AMissingMnemonicTakesAFreeLetterWordStartsFirst) {
  struct Case {
    const char* caption;
    const char* taken;
    const char* result;
    const char* takenAfter;
  };
  const Case table[] = {
      {"Overview", "", "&Overview", "O"},
      {"Overview", "O", "O&verview", "OV"},
      {"Open Recent", "OF", "Open &Recent", "FOR"},
      {"Open Recent", "OR", "O&pen Recent", "OPR"},
      {"Save &As", "", "Save &As", "A"},                   // its own stays, and is taken
      {"Save &As", "A", "Save &As", "A"},                  // even when another has it
      {"Fish && Chips", "C", "&Fish && Chips", "CF"},      // the shown ampersand is no letter
      {"&& Co", "C", "&& C&o", "CO"},
      {"A-Z list", "A", "A-&Z list", "AZ"},                // a word starts after a dash
      {"10 maps.map", "1", "10 &maps.map", "1M"},
      {"Aa", "A", "Aa", "A"},                              // nothing free: unchanged
      {"<", "", "<", ""},
  };
  for (const Case& c : table) {
    QSet<QChar> taken;
    for (const char* letter = c.taken; *letter != 0; ++letter) taken.insert(QChar::fromLatin1(*letter));
    EXPECT_EQ(WithMnemonic(QString::fromLatin1(c.caption), taken), QString::fromLatin1(c.result)) << c.caption;
    QSet<QChar> expected;
    for (const char* letter = c.takenAfter; *letter != 0; ++letter) expected.insert(QChar::fromLatin1(*letter));
    // The set is changed by the call as well as read, so that captions handled one after another
    // with the same set get different letters.
    EXPECT_EQ(taken, expected) << c.caption;
  }
}

class KeyboardTest : public EditorTest {
 protected:
  // Every item of the menu and its submenus, as the menus are about to show.
  void ExpectMnemonics(QMenu& menu, const std::string& path) {
    // The menu is never opened here, so the signal is sent by hand; slots that fill or reletter
    // the items on it have then run before the captions are read.
    emit menu.aboutToShow();
    // A set for this menu alone: the recursion below makes a new one for each submenu, whose
    // letters may repeat those of its parent.
    QSet<QChar> seen;
    for (QAction* item : menu.actions()) {
      if (item->isSeparator() || !item->isVisible()) continue;
      const std::string caption = path + " > " + item->text().toStdString();
      const QChar mnemonic = MnemonicOf(item->text());
      EXPECT_FALSE(mnemonic.isNull()) << caption;
      EXPECT_FALSE(seen.contains(mnemonic)) << caption << ": a letter another item of its menu has";
      seen.insert(mnemonic);
      if (item->menu() != nullptr) ExpectMnemonics(*item->menu(), caption);
    }
  }
  // The name only labels failures; the caller switches the language first. Each title on the menu
  // bar must have a menu, since it is dereferenced unchecked.
  void ExpectMnemonicsEverywhere(const char* language) {
    SCOPED_TRACE(language);
    QSet<QChar> titles;
    for (QAction* title : Main().menuBar()->actions()) {
      const QChar mnemonic = MnemonicOf(title->text());
      EXPECT_FALSE(mnemonic.isNull()) << title->text().toStdString();
      EXPECT_FALSE(titles.contains(mnemonic)) << title->text().toStdString();
      titles.insert(mnemonic);
      ExpectMnemonics(*title->menu(), title->text().toStdString());
    }
  }
};

TEST_F(KeyboardTest, EveryMenuItemHasAMnemonicOfItsOwnInBothLanguages) {
  // Eleven recent maps: past the ninth, the items carry no number key of their own.
  for (int i = 0; i < 11; ++i) WriteMarkedMap(Dir("map" + std::to_string(i) + ".map"), 5, 5);
  Start();
  for (int i = 0; i < 11; ++i) App().Commands().OpenFile(QDir("map" + std::to_string(i) + ".map"));
  Main().Overview().show();
  ExpectMnemonicsEverywhere("Original");
  MainNamed<QAction>("LanguageEnglish1")->trigger();
  ExpectMnemonicsEverywhere("English");
}

// The widgets of the editor's own making: named in its design, which Qt's inner ones are not.
QList<QWidget*> OwnWidgets(const QWidget& window) {
  // findChildren goes down through all levels, so nested controls are found too, but the window
  // itself is not in the list.
  QList<QWidget*> own;
  for (QWidget* widget : window.findChildren<QWidget*>())
    if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QStringLiteral("qt_"))) own << widget;
  return own;
}

QString AccessibleName(QWidget& widget) {
  // A widget without an interface gives an empty name, which fails the length check in the test
  // below.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
  return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

TEST_F(KeyboardTest, EveryControlHasANameAScreenReaderCanSay) {
  Start();
  std::vector<QWidget*> controls;
  for (QWidget* window : App().Windows())
    for (QWidget* widget : OwnWidgets(*window))
      if (widget->focusPolicy() != Qt::NoFocus) controls.push_back(widget);
  // What is only looked at or pointed at is named too.
  controls.push_back(&Main().Overview().Map());
  controls.push_back(&App().ObjectEditor().Canvas());
  // A floor on the count, so that the loop cannot pass by having found next to nothing.
  ASSERT_GT(controls.size(), 60u);
  for (QWidget* control : controls) {
    const QString name = AccessibleName(*control);
    // One character is an arrow or a mark, not a name.
    EXPECT_GT(name.size(), 1) << control->window()->objectName().toStdString() << " "
                              << control->objectName().toStdString() << ": \"" << name.toStdString() << "\"";
  }
}

TEST_F(KeyboardTest, TheSetGridListsItsSetsToAScreenReader) {
  // Written before Start, as nothing later in the test loads it. Section 1 has two lines and
  // section 2 has one, hence the 2 pieces and 1 pieces below.
  WriteBytes(Dir("quorv.set"),
             "NEW\r\n[1]\r\n0 0 -1 5 0 0 0 f 0 0 0 \r\n1 0 -1 6 0 0 0 f 0 0 0 \r\n"
             "[2]\r\n0 0 -1 7 0 0 0 f 0 0 0 \r\n");
  Start();
  PaletteGrid& grid = *App().ObjectSets().Grid();
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&grid);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Name), "Object sets");
  EXPECT_EQ(accessible->text(QAccessible::Description).toStdString(),
            "Set 1 of 2 chosen. Set 1: 2 pieces. Set 2: 1 pieces.");
  App().ObjectSets().show();
  QApplication::setActiveWindow(&App().ObjectSets());
  QTest::keyClick(&grid, Qt::Key_Insert);  // an empty slot before the first set
  QTest::keyClick(&grid, Qt::Key_End);
  // The same interface is asked again, so its text must follow the grid. The inserted slot becomes
  // set 1, the old sets 1 and 2 move to 2 and 3, and End chooses the third.
  EXPECT_EQ(accessible->text(QAccessible::Description).toStdString(),
            "Set 3 of 3 chosen. Set 1: an empty slot. Set 2: 2 pieces. Set 3: 1 pieces.");
}

TEST_F(KeyboardTest, EveryButtonIsReachedByTheKeyboard) {
  Start();
  // A test of the bit, as Qt::StrongFocus and Qt::WheelFocus contain Qt::TabFocus while
  // Qt::ClickFocus does not.
  const auto tabStop = [](const QAbstractButton* button) { return (button->focusPolicy() & Qt::TabFocus) != 0; };
  for (QWidget* window : App().Windows()) {
    for (QWidget* widget : OwnWidgets(*window)) {
      const auto* button = qobject_cast<QAbstractButton*>(widget);
      if (button == nullptr) continue;
      // Buttons of which one is down at a time are one stop of Tab, the arrow keys going
      // from one to the next.
      const QButtonGroup* group = button->group();
      // A button in no group, or in one that is not exclusive, stands alone and must be a Tab stop
      // itself. In an exclusive group one Tab stop is enough for all its buttons.
      const QList<QAbstractButton*> together =
          group != nullptr && group->exclusive() ? group->buttons() : QList<QAbstractButton*>{const_cast<QAbstractButton*>(button)};
      const bool reached = std::any_of(together.begin(), together.end(), tabStop);
      EXPECT_TRUE(reached) << window->objectName().toStdString() << " " << widget->objectName().toStdString();
    }
  }
  // What no menu shows has keys of its own.
  for (const QAction* action : Main().actions()) EXPECT_FALSE(action->shortcuts().isEmpty()) << action->objectName().toStdString();
}

// Tabs round the window once; every control the focus reaches looks otherwise while it has it.
void ExpectFocusShownAlongTheTabChain(QWidget& window, QWidget& first) {
  // The window must already be shown, and first must be a Tab stop in it. A failed ASSERT here
  // leaves only this function; the calling test goes on.
  QApplication::setActiveWindow(&window);
  first.setFocus();
  ASSERT_TRUE(WaitUntil([&] { return first.hasFocus(); }));
  // Back and forth by the keys themselves: only a focus that Tab moved shows as the keyboard's.
  QTest::keyClick(&first, Qt::Key_Backtab);
  // Sent to whichever widget Backtab moved to, not to first, which no longer has the focus.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &first);
  QWidget* focused = &first;
  std::vector<std::string> reached;
  // The bound ends a chain that never returns to first; the check after the loop then reports it.
  for (int step = 0; step < 80; ++step) {
    const QImage withFocus = focused->grab().toImage();
    QTest::keyClick(focused, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    if (next == focused) break;  // the only control
    // The same widget is grabbed before and after Tab leaves it, so the focus should be the only
    // difference between the two pictures.
    const QImage without = focused->grab().toImage();
    EXPECT_TRUE(withFocus != without) << focused->objectName().toStdString() << ": the focus does not show";
    reached.push_back(focused->objectName().toStdString());
    focused = next;
    if (focused == &first) break;
  }
  EXPECT_EQ(focused, &first) << "the Tab chain comes round";
  // With controls A and B, the steps A to B and B to A record two names. A lone control breaks out
  // above with none recorded and fails here.
  EXPECT_GE(reached.size(), 2u);
}

TEST_F(KeyboardTest, TheFocusShowsOnEveryControlTabReaches) {
  Start();
  Main().Overview().hide();
  {
    SCOPED_TRACE("TFrmMain");
    ExpectFocusShownAlongTheTabChain(Main(), Main().View());
  }
  for (QWidget* window : {static_cast<QWidget*>(&App().ObjectSets()), static_cast<QWidget*>(&App().Segments()),
                          static_cast<QWidget*>(&App().Objects())}) {
    SCOPED_TRACE(window->objectName().toStdString());
    // Floating, the dock is a window of its own, which Tab goes round.
    auto* dock = MainNamed<QDockWidget>((window->objectName() + QStringLiteral("Dock")).toStdString().c_str());
    ASSERT_NE(dock, nullptr);
    dock->setFloating(true);
    dock->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dock));
    // The window itself serves only when it has no child widgets. Otherwise the first named Tab
    // stop is taken; where the round starts does not matter, as the chain is a ring.
    QWidget* first = window->findChildren<QWidget*>().isEmpty() ? window : nullptr;
    for (QWidget* widget : OwnWidgets(*window)) {
      if (widget->focusPolicy() & Qt::TabFocus) {
        first = widget;
        break;
      }
    }
    ASSERT_NE(first, nullptr);
    ExpectFocusShownAlongTheTabChain(*dock, *first);
  }
  // Set by the handler, which must be registered before the action opens the dialog. Without the
  // flag, a dialog that never opened would leave its checks unrun and the test passing.
  bool edited = false;
  WhenModal<QDialog>([&](QDialog& editor) {
    ExpectFocusShownAlongTheTabChain(editor, *Named<QWidget>(editor, "BtnMark1"));
    edited = true;
    editor.reject();
  });
  MainNamed<QAction>("RunObjEditer1")->trigger();
  EXPECT_TRUE(edited);
}

}  // namespace
}  // namespace tarnwick::testing
