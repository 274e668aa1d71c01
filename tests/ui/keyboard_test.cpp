#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "support/map_fixture.h"
#include "ui/commands/document_commands.h"
#include "ui/common/mnemonics.h"
#include "ui/overview/overview_dock.h"

namespace tarnwick::testing {
namespace {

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
    EXPECT_EQ(mnemonic, c.mnemonic == 0 ? QChar() : QChar::fromLatin1(c.mnemonic)) << c.caption;
    EXPECT_EQ(ShownCaption(QString::fromLatin1(c.caption)), QString::fromLatin1(c.shown)) << c.caption;
  }
}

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
    EXPECT_EQ(taken, expected) << c.caption;
  }
}

class KeyboardTest : public EditorTest {
 protected:
  // Every item of the menu and its submenus, as the menus are about to show.
  void ExpectMnemonics(QMenu& menu, const std::string& path) {
    emit menu.aboutToShow();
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

}  // namespace
}  // namespace tarnwick::testing
