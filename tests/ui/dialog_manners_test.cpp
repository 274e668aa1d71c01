// What every dialog and window of the editor does for the keyboard: Esc closes, Enter takes
// nothing that would lose work, every button and captioned field has a mnemonic of its own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QtTest/QTest>

#include "core/document/map_cell.h"
#include "editor_fixture.h"
#include "support/map_fixture.h"
#include "ui/common/mnemonics.h"
#include "ui/common/prompter.h"
#include "ui/dialogs/map_size_dialog.h"
#include "ui/objects/object_editor_window.h"
#include "ui/placement/door_dialog.h"
#include "ui/segments/segment_window.h"

namespace tarnwick::testing {
namespace {

class DialogMannersTest : public EditorTest {
 protected:
  // Acts on the next modal dialog, whatever its class; false when none came.
  bool OnNextDialog(const std::function<void(QDialog&)>& act, const std::function<void()>& open) {
    auto handled = std::make_shared<bool>(false);
    WhenModal<QDialog>(act, true, handled);
    open();
    return WaitUntil([&] { return *handled && QApplication::activeModalWidget() == nullptr; });
  }
  static void Press(QDialog& dialog, Qt::Key key) {
    QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
  }
  void Trigger(const char* item) { MainNamed<QAction>(item)->trigger(); }
};

TEST_F(DialogMannersTest, EscClosesEveryDialog) {
  Start();
  // The offer of a workspace, as this one has no libraries, is asked once the window shows.
  ASSERT_TRUE(WaitUntil([&] { return prompter.yesNoQuestions.size() == 1; }));
  MapSetup{Doc()}(5, 3).Light = 3;
  MapSetup{Doc()}(5, 3).DoorIndex = 4;
  struct Case {
    const char* name;
    const char* dialog;
    std::function<void()> open;
  };
  const std::vector<Case> table = {
      {"resize", "TFrmMapSize", [this] { Trigger("Resize1"); }},
      {"new", "TFrmMapSize", [this] {
         Doc().MarkSaved();  // no save question first
         Trigger("New1");
       }},
      {"map scroll", "TFrmScrollMap", [this] { Trigger("MapScroll1"); }},
      {"light", "TFrmGetLight", [this] {
         Trigger("SetLightEffect1");
         PressMouse({100, 50});
       }},
      {"door", "TFrmDoorDlg", [this] {
         Trigger("UpdateDoor1");
         PressMouse({100, 50});
       }},
      {"about", "TTAboutForm", [this] { Trigger("N10"); }},
      {"object editor", "TFrmObjEdit", [this] { Trigger("RunObjEditer1"); }},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    QString seen;
    EXPECT_TRUE(OnNextDialog(
        [&](QDialog& dialog) {
          seen = dialog.objectName();
          Press(dialog, Qt::Key_Escape);
        },
        c.open));
    EXPECT_EQ(seen, QString::fromLatin1(c.dialog));
  }
  // What each of them does when closed so: the size stays, the light keeps its value (it is
  // taken however the box closes), the door is not asked again.
  EXPECT_EQ(Doc().MapWidth(), 200);
  EXPECT_EQ(Doc().MapGrid().At(5, 3).Light, 3);
  EXPECT_EQ(Doc().MapGrid().At(5, 3).DoorIndex, 4);
  EXPECT_EQ(prompter.yesNoQuestions.size(), 1u) << "nothing to lose, nothing asked: "
                                                << prompter.yesNoQuestions.back().toStdString();
}

TEST_F(DialogMannersTest, TheDoorDialogHasACancelInEnglish) {
  Start();
  MapSetup{Doc()}(5, 3).DoorIndex = 4;
  Trigger("UpdateDoor1");
  for (const char* language : {"LanguageOriginal1", "LanguageEnglish1"}) {
    SCOPED_TRACE(language);
    Trigger(language);
    const bool english = std::string(language) == "LanguageEnglish1";
    ASSERT_TRUE(WaitUntil([&] { return (Named<QCheckBox>(App().Door(), "CkDoor")->text() == "&Door Core") == english; }));
    EXPECT_TRUE(OnNextDialog(
        [&](QDialog& dialog) {
          auto* cancel = Named<QPushButton>(dialog, "BtnCancel");
          EXPECT_EQ(cancel->isVisible(), english);
          if (english) {
            EXPECT_FALSE(cancel->geometry().intersects(Named<QPushButton>(dialog, "BitBtn1")->geometry()));
          }
          Named<QLineEdit>(dialog, "EdIndex")->setText("9");
          if (english) {
            EXPECT_EQ(cancel->text(), "&Cancel");
            cancel->click();
          } else {
            dialog.reject();
          }
        },
        [this] { PressMouse({100, 50}); }));
    EXPECT_EQ(Doc().MapGrid().At(5, 3).DoorIndex, 4);
  }
}

TEST_F(DialogMannersTest, AStrayEnterInTheSizeDialogNeverShrinksTheMap) {
  Start();
  struct Case {
    const char* name;
    const char* item;
    std::int32_t side;  // of the map before
    const char* typed;  // into the width box, before Enter; null: nothing typed
    bool okDefault;  // when the dialog opens
    std::int32_t width;  // after
  };
  const Case table[] = {
      {"Enter on the offer to shrink takes nothing", "Resize1", 200, nullptr, false, 200},
      {"a size typed is what Enter takes", "Resize1", 200, "30", false, 30},
      {"the offer that shrinks nothing is taken", "Resize1", 20, nullptr, true, 20},
      {"the offer grows a small map", "Resize1", 10, nullptr, true, 20},
      {"New replaces the map anyway", "New1", 200, nullptr, true, 20},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    Doc().NewMap(c.side, c.side);
    Doc().MarkSaved();
    bool okDefault = false;
    EXPECT_TRUE(OnNextDialog(
        [&](QDialog& dialog) {
          okDefault = Named<QPushButton>(dialog, "BitBtn1")->isDefault();
          if (c.typed != nullptr) {
            auto* width = Named<QLineEdit>(dialog, "EdWidth");
            width->selectAll();
            QTest::keyClicks(width, QString::fromLatin1(c.typed));
          }
          Press(dialog, Qt::Key_Return);
          if (dialog.isVisible()) dialog.reject();  // Enter did nothing at all
        },
        [&] { Trigger(c.item); }));
    EXPECT_EQ(Doc().MapWidth(), c.width);
    EXPECT_EQ(okDefault, c.okDefault);
  }
}

// A window kept above all would cover the modal dialogs, the maximized object editor first;
// the tool windows keep above the main window as its own.
TEST_F(DialogMannersTest, NoToolWindowStaysAboveTheModalDialogs) {
  Start();
  for (const char* item : {"Tile1", "TileDetail1", "ObjectSet1", "Object1", "SmallTile1", "NewSegmentMap1", "CellMove1"})
    Trigger(item);
  QStringList above;
  EXPECT_TRUE(OnNextDialog(
      [&](QDialog& editor) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
          if (window == &editor || !window->isVisible()) continue;
          if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) above << window->objectName();
          if (window == &Main()) continue;
          EXPECT_EQ(window->parentWidget(), &Main()) << window->objectName().toStdString();
        }
        editor.reject();
      },
      [this] { Trigger("RunObjEditer1"); }));
  EXPECT_TRUE(above.isEmpty()) << above.join(' ').toStdString();
}

TEST(QtPrompterTest, APassingWordShowsInTheMainWindowsStatusBar) {
  QMainWindow window;
  QtPrompter prompter(&window);
  prompter.Tell(QStringLiteral("The overview was written to \"map.bmp\"."));
  EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("The overview was written to \"map.bmp\"."));
  QWidget plain;
  QtPrompter beside(&plain);
  beside.Tell(QStringLiteral("nowhere to show it"));  // no status bar: nothing, and no box
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Every button and every captioned field of the windows besides the main one, where its
// caption is in letters: a mnemonic, and no other in its window with the same.
void ExpectMnemonicsIn(const QWidget& window, bool english) {
  QSet<QChar> seen;
  std::vector<const QWidget*> captioned;
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) captioned.push_back(button);
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (label->buddy() != nullptr) captioned.push_back(label);
  for (const QWidget* widget : captioned) {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    const QString caption = button != nullptr ? button->text() : qobject_cast<const QLabel*>(widget)->text();
    const QString shown = ShownCaption(caption);
    // Arrows and marks of one character are symbols; Chinese and Korean captions have no letters
    // of a keyboard's to mark, so only English gives them one.
    bool latin = shown.size() > 1;
    for (const QChar c : shown) latin = latin && c.unicode() < 0x80;
    if (!latin) continue;
    const std::string name = window.objectName().toStdString() + " " + widget->objectName().toStdString() + " \"" +
                             caption.toStdString() + "\"" + (english ? " (English)" : "");
    const QChar mnemonic = MnemonicOf(caption);
    EXPECT_FALSE(mnemonic.isNull()) << name;
    EXPECT_FALSE(seen.contains(mnemonic)) << name << ": a letter another control of the window has";
    seen.insert(mnemonic);
  }
}

TEST_F(DialogMannersTest, EveryButtonAndCaptionedFieldHasAMnemonicOfItsOwn) {
  Start();
  for (const char* language : {"LanguageOriginal1", "LanguageEnglish1"}) {
    Trigger(language);
    const bool english = std::string(language) == "LanguageEnglish1";
    ASSERT_TRUE(WaitUntil([&] { return (App().Door().windowTitle() == "Door") == english; }));
    for (const QWidget* window : App().Windows())
      if (window != &Main()) ExpectMnemonicsIn(*window, english);
  }
  int segmentButtons = 0;
  for (const QPushButton* button : App().Segments().findChildren<QPushButton*>())
    segmentButtons += MnemonicOf(button->text()).isNull() ? 0 : 1;
  EXPECT_EQ(segmentButtons, 6) << "every button of the segment window has one in English";
}

}  // namespace
}  // namespace tarnwick::testing
