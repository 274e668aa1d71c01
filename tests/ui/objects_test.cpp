// The object palette's choice, the "Object Sets" window, and the light and door dialogs, on the
// whole editor.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest/QTest>

#include "core/objects/object_set_file.h"
#include "editor_fixture.h"
#include "support/library_fixture.h"
#include "ui/commands/document_commands.h"
#include "ui/objects/object_set_window.h"
#include "ui/palettes/object_palette.h"
#include "ui/palettes/object_strip.h"
#include "ui/palettes/palette_grid.h"
#include "ui/placement/door_dialog.h"
#include "ui/placement/light_dialog.h"

namespace tarnwick::testing {
namespace {

// Three sets: an object at (0, 0); a tile; an object at (1, 0).
const char* const ThreeSets =
    "NEW\r\n"
    "[1]\r\n0 0 -1 5 0 0 0 f 0 0 0 \r\n"
    "[2]\r\n0 0 3 -1 0 0 0 f 0 0 0 \r\n"
    "[3]\r\n1 0 -1 7 0 0 0 f 0 0 0 \r\n";

// Each test drives the whole editor with real clicks and keys, then checks both sides: Sets() is
// the list held by the workspace, SetGrid() is what the window displays. The grid has one row more
// than the list, so three sets give rows 0 to 3.
class ObjectsTest : public EditorTest {
 protected:
  // The file has to be in place before Start(), because the editor reads its default sets while
  // starting. Tests that need other content pass their own text.
  void StartWithSets(const std::string& text = ThreeSets) {
    WriteBytes(Dir("quorv.set"), text);
    Start();
  }

  ObjectSetWindow& SetWindow() { return App().ObjectSets(); }
  PaletteGrid& SetGrid() { return *SetWindow().Grid(); }
  const ObjectSetList& Sets() { return Session().Workspace().ObjectSets(); }

  // Chooses a row as a user does. The click goes to the viewport, whose coordinates CellRect()
  // uses. Setting the current cell alone is not taken as proof of choosing: the tests rely on the
  // click.
  void ClickRow(int row) {
    MainNamed<QAction>("ObjectSet1")->trigger();
    SetGrid().SetCurrentCell(row, 0);
    const QPoint at = SetGrid().CellRect(row, 0).center();
    QTest::mouseClick(SetGrid().viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }

  // The key acts on the grid's current cell, so tests set that first. The set window is made
  // active beforehand because Qt matches window shortcuts against the active window.
  void SetKey(Qt::Key key, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    MainNamed<QAction>("ObjectSet1")->trigger();
    QApplication::setActiveWindow(SetWindow().window());
    QTest::keyClick(&SetGrid(), key, keys);
  }

  // The first entry's ObjectRef of each slot, -1 for an empty slot.
  std::vector<int> FirstObjects() {
    // A tile entry also has ObjectRef -1, so ThreeSets reads as {5, -1, 7} although no slot is
    // empty. Where the difference matters, a test must look at GetObjectSet(), which is null for
    // an empty slot.
    std::vector<int> objects;
    for (int row = 0; row < Sets().Count(); ++row) {
      const ObjectSet* set = Sets().GetObjectSet(row);
      objects.push_back(set != nullptr && !set->Entries.empty() ? set->Entries.front().ObjectRef : -1);
    }
    return objects;
  }
};

TEST_F(ObjectsTest, DefaultSetsAreLoadedWhenTheEditorIsFirstShown) {
  StartWithSets();
  EXPECT_EQ(Sets().Count(), 3);
  EXPECT_FALSE(Sets().Modified());
  EXPECT_EQ(SetGrid().RowCount(), 4) << "a blank row for a new set";
  EXPECT_TRUE(prompter.warnings.empty());
}

TEST_F(ObjectsTest, ASetClickChoosesDrawTileSetAndTheToolsMenuShowsIt) {
  StartWithSets();
  // Starts from another draw mode, so that the click itself has to switch the mode and the checked
  // menu item.
  MainNamed<QAction>("DrawObject1")->trigger();
  ClickRow(2);
  EXPECT_EQ(Session().Tools().State().Draw, DrawMode::ObjectSet);
  EXPECT_EQ(Main().Menus().DrawModeItems()->checkedAction(), MainNamed<QAction>("DrawObjectTileSet1"));
  EXPECT_FALSE(Session().View().State().FootprintEmpty());
  // The footprint comes from the entry's own offset: the third set's line starts with "1 0", hence
  // Left is 1 and not 0.
  EXPECT_EQ(Session().View().State().FootprintRects[0].Left, 1) << "the third set's object at (1, 0)";
  ASSERT_TRUE(Session().Tools().State().CurrentObjectSet.has_value());
  // Compared by value, so a set with the same entries passes wherever it is stored.
  EXPECT_EQ(*Session().Tools().State().CurrentObjectSet, *Sets().GetObjectSet(2)) << "the tools place a copy of it";

  ClickRow(3);  // the blank row: no set, no footprint
  EXPECT_TRUE(Session().View().State().FootprintEmpty());
  EXPECT_FALSE(Session().Tools().State().CurrentObjectSet.has_value());
}

// A set composed in the object editor goes in after the chosen row and is chosen: the grid
// shows it and the tools place it.
TEST_F(ObjectsTest, AComposedSetIsChosenForTheToolsAsTheGridShowsIt) {
  StartWithSets();
  // With row 1 chosen the new set lands at index 2 and pushes the old third set to index 3, which
  // makes four.
  ClickRow(1);
  ObjectSet composed;
  // TileIndex -1 means the entry has no tile, just as ObjectRef -1 in ThreeSets means it has no
  // object.
  composed.Entries.push_back(ObjectSetEntry{.Dx = 2, .Dy = 4, .TileIndex = -1, .ObjectRef = 5});
  App().ObjectSets().AddAfterCurrent(composed);
  EXPECT_EQ(Sets().Count(), 4);
  EXPECT_EQ(SetGrid().Row(), 2);
  EXPECT_EQ(*Sets().GetObjectSet(2), composed);
  ASSERT_TRUE(Session().Tools().State().CurrentObjectSet.has_value());
  EXPECT_EQ(*Session().Tools().State().CurrentObjectSet, composed);
}

TEST_F(ObjectsTest, StampingTheChosenSetThroughTheMap) {
  StartWithSets();
  ClickRow(2);
  PressMouse({0, 0});  // cell (0, 0) at zoom 0.4
  // The press is on cell (0, 0), but the set's entry is offset by one column, so its object 7
  // arrives at (1, 0).
  EXPECT_EQ(Doc().GetObjectNumber(1, 0), 7);
  EXPECT_TRUE(Doc().Modified());
}

TEST_F(ObjectsTest, InsertAndDeleteKeysEditTheList) {
  StartWithSets();
  SetGrid().SetCurrentCell(0, 0);
  SetKey(Qt::Key_Insert);
  // The first -1 is the new empty slot, the second is the tile set, now moved from index 1 to 2.
  EXPECT_EQ(FirstObjects(), (std::vector<int>{-1, 5, -1, 7}));
  EXPECT_EQ(SetGrid().RowCount(), 5);
  EXPECT_TRUE(Sets().Modified());

  SetKey(Qt::Key_Delete);  // an empty slot goes
  EXPECT_EQ(FirstObjects(), (std::vector<int>{5, -1, 7}));
  // Row 0 now holds the set with object 5. Deleting a filled slot takes Ctrl, so the count stays
  // at 3.
  SetKey(Qt::Key_Delete);  // a set stays without Ctrl
  EXPECT_EQ(Sets().Count(), 3);

  SetGrid().SetCurrentCell(2, 0);
  SetKey(Qt::Key_Insert, Qt::ControlModifier);  // copy set 2
  SetGrid().SetCurrentCell(0, 0);
  SetKey(Qt::Key_Insert, Qt::ShiftModifier);  // paste at row 0
  // Pasting inserts and does not overwrite: the copied set with object 7 appears at row 0 and the
  // other three move down by one.
  EXPECT_EQ(FirstObjects(), (std::vector<int>{7, 5, -1, 7}));
  EXPECT_EQ(SetGrid().RowCount(), 5);

  // Row 0 is still current, so the pasted copy is what goes.
  SetKey(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(FirstObjects(), (std::vector<int>{5, -1, 7}));
}

TEST_F(ObjectsTest, SaveAndLoadGoThroughTheFileDialogs) {
  StartWithSets();
  SetGrid().SetCurrentCell(0, 0);
  // Adds an empty slot, giving four slots of which three hold a set. This both marks the list as
  // changed and gives the save something to leave out.
  SetKey(Qt::Key_Insert);
  prompter.saveChoices = {QDir("mine.set")};
  Named<QToolButton>(SetWindow(), "BtnSave")->click();
  EXPECT_EQ(prompter.fileKinds.back(), FileKind::ObjectSets);
  EXPECT_FALSE(Sets().Modified());
  ObjectSetList reread;
  // Read back from disk into a separate list, so the check does not depend on what the editor
  // holds in memory.
  ASSERT_TRUE(LoadObjectSets(reread, Dir("mine.set")));
  EXPECT_EQ(reread.Count(), 3) << "empty slots are not written";

  // A file that cannot be read leaves the list and names the file.
  SetKey(Qt::Key_Insert);  // changed again, so each Load asks first
  // One answer for each Load below. The failed one leaves the list changed, so the second has to
  // ask again.
  prompter.answers = {PromptAnswer::No, PromptAnswer::No};
  prompter.openChoices = {{QDir("missing.set")}};
  Named<QToolButton>(SetWindow(), "BtnLoad")->click();
  ASSERT_EQ(prompter.warnings.size(), 1u);
  EXPECT_TRUE(prompter.warnings[0].contains("missing.set"));
  // Saving left the empty slot in memory: four slots, plus the one inserted since, make five.
  EXPECT_EQ(Sets().Count(), 5);

  prompter.openChoices = {{QDir("mine.set")}};
  Named<QToolButton>(SetWindow(), "BtnLoad")->click();
  EXPECT_EQ(Sets().Count(), 3);
  EXPECT_EQ(SetGrid().RowCount(), 4);
}

TEST_F(ObjectsTest, SaveOffersTheFileInUseAndReplacesItWithoutAQuestion) {
  StartWithSets();
  // Counted after the start, so that the comparison below covers nothing but the questions the
  // save itself asks.
  const std::size_t asked = prompter.yesNoQuestions.size();
  SetKey(Qt::Key_Insert);
  prompter.saveChoices = {QDir("quorv.set")};
  Named<QToolButton>(SetWindow(), "BtnSave")->click();
  ASSERT_FALSE(prompter.saveSuggestions.empty());
  EXPECT_EQ(prompter.saveSuggestions.back(), QDir("quorv.set")) << "the file the sets were read from";
  EXPECT_EQ(prompter.yesNoQuestions.size(), asked) << "their own file is replaced without a question";
  EXPECT_FALSE(Sets().Modified());

  // Loaded from another file, that is the one offered next.
  WriteBytes(Dir("other.set"), ThreeSets);
  // No answer is queued here: the list has just been saved, so Load goes straight to the file
  // dialog.
  prompter.openChoices = {{QDir("other.set")}};
  Named<QToolButton>(SetWindow(), "BtnLoad")->click();
  Named<QToolButton>(SetWindow(), "BtnSave")->click();  // and cancelled
  // The suggestion is recorded even though the dialog is cancelled, which is enough to see which
  // file is offered.
  EXPECT_EQ(prompter.saveSuggestions.back(), QDir("other.set"));
}

TEST_F(ObjectsTest, ADamagedDefaultFileIsOfferedButNotReplacedWithoutAQuestion) {
  // A directory of that name makes the path exist while reading it as a file fails, which gives
  // the one warning expected after Start().
  std::filesystem::create_directory(Dir("quorv.set"));  // there, but no file that can be read
  Start();
  ASSERT_EQ(prompter.warnings.size(), 1u);
  prompter.saveChoices = {QDir("quorv.set")};
  const std::size_t asked = prompter.yesNoQuestions.size();
  Named<QToolButton>(SetWindow(), "BtnSave")->click();
  EXPECT_EQ(prompter.saveSuggestions.back(), QDir("quorv.set"));
  // The path is the same default one as in the test above, but here its content never reached the
  // list, so replacing it would lose something the user has not seen.
  EXPECT_EQ(prompter.yesNoQuestions.size(), asked + 1) << "asked before replacing what could not be read";
}

TEST_F(ObjectsTest, HomeAndEndGoToTheFirstAndLastSet) {
  StartWithSets();
  SetGrid().SetCurrentCell(1, 0);
  SetKey(Qt::Key_End);
  EXPECT_EQ(SetGrid().Row(), 2) << "the last set, not the blank row after it";
  ASSERT_TRUE(Session().Tools().State().CurrentObjectSet.has_value()) << "chosen as a click chooses it";
  EXPECT_EQ(*Session().Tools().State().CurrentObjectSet, *Sets().GetObjectSet(2));
  // Rows 0 to 2 hold sets and row 3 is blank, so End stops at 2 and Ctrl+End goes on to 3, where
  // choosing leaves the tools without a set.
  SetKey(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(SetGrid().Row(), 3) << "the blank row";
  EXPECT_FALSE(Session().Tools().State().CurrentObjectSet.has_value());
  SetKey(Qt::Key_Home);
  EXPECT_EQ(SetGrid().Row(), 0);
  ASSERT_TRUE(Session().Tools().State().CurrentObjectSet.has_value()) << "chosen as a click chooses it";
  EXPECT_EQ(*Session().Tools().State().CurrentObjectSet, *Sets().GetObjectSet(0));
}

TEST_F(ObjectsTest, LoadAsksFirstWhenTheSetsChanged) {
  StartWithSets();
  WriteBytes(Dir("other.set"), "NEW\r\n[0]\r\n0 0 -1 9 0 0 0 f 0 0 0 \r\n");
  SetGrid().SetCurrentCell(0, 0);
  SetKey(Qt::Key_Insert);
  // Cancel: no file dialog, the changed list stays.
  prompter.answers = {PromptAnswer::Cancel};
  // This choice stays queued through the cancelled Load, which never opens the file dialog, and is
  // used by the last Load of the test.
  prompter.openChoices = {{QDir("other.set")}};
  Named<QToolButton>(SetWindow(), "BtnLoad")->click();
  EXPECT_EQ(prompter.questions.size(), 1u);
  EXPECT_EQ(prompter.openDialogs, 0);
  EXPECT_EQ(Sets().Count(), 4);
  // A dropped set file asks the same.
  prompter.answers = {PromptAnswer::Cancel};
  // The path is given directly, so no file dialog is involved, but the changed list is protected
  // by the same question.
  App().OpenFile(QDir("other.set"));
  EXPECT_EQ(prompter.questions.size(), 2u);
  EXPECT_EQ(Sets().Count(), 4);
  // No: the file replaces them.
  prompter.answers = {PromptAnswer::No};
  Named<QToolButton>(SetWindow(), "BtnLoad")->click();
  // The single object 9 occurs nowhere in ThreeSets, so this list can only have come from
  // other.set.
  EXPECT_EQ(FirstObjects(), std::vector<int>{9});
  EXPECT_FALSE(Sets().Modified());
}

TEST_F(ObjectsTest, CtrlDeleteIsTakenBackByCtrlZInTheSetWindow) {
  StartWithSets();
  SetGrid().SetCurrentCell(1, 0);
  // Ctrl is needed because row 1 holds a set, the tile one. Two sets and the blank row remain.
  SetKey(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(FirstObjects(), (std::vector<int>{5, 7}));
  EXPECT_EQ(SetGrid().RowCount(), 3);
  SetKey(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(FirstObjects(), (std::vector<int>{5, -1, 7})) << "the tile set is back (its object is -1)";
  // FirstObjects() gives -1 for an empty slot too, so the entry itself is checked to show that the
  // tile set came back.
  ASSERT_NE(Sets().GetObjectSet(1), nullptr);
  EXPECT_EQ(Sets().GetObjectSet(1)->Entries.front().TileIndex, 3);
  EXPECT_EQ(SetGrid().RowCount(), 4);
  // Undoing the one change returns to the list as it was loaded, so it no longer counts as
  // modified.
  EXPECT_FALSE(Sets().Modified());
  SetKey(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(FirstObjects(), (std::vector<int>{5, 7}));
}

TEST_F(ObjectsTest, ADamagedSetFileIsReadAsFarAsItGoesAndNamedOnce) {
  // A line of ten thousand digits, a line with values missing, and the file cut inside its last line.
  StartWithSets(std::string(ThreeSets) + "[4]\r\n" + std::string(10000, '7') + "\r\n2 2\r\n[5]\r\n0 0 -1 5 0 0");
  EXPECT_EQ(Sets().Count(), 5) << "read as the format says";
  // Three bad lines still give one warning, and the sets around them are kept.
  ASSERT_EQ(prompter.warnings.size(), 1u);
  const QString warning = prompter.warnings[0];
  EXPECT_TRUE(warning.contains("These lines of \"quorv.set\" could not be read as they are written: 9, 10, 12."))
      << warning.toStdString();
  EXPECT_TRUE(warning.contains("ends inside line 12")) << warning.toStdString();
}

TEST_F(ObjectsTest, ClosingWithChangedSetsAsksToSaveThemFirst) {
  struct Case {
    const char* name;
    PromptAnswer answer;
    // False leaves the save dialog without a path, which counts as cancelling it.
    bool chooseFile;
    bool closes;
    bool saved;
  };
  const std::vector<Case> table = {
      {"cancel keeps the editor open", PromptAnswer::Cancel, false, false, false},
      {"no discards", PromptAnswer::No, false, true, false},
      {"yes saves, then closes", PromptAnswer::Yes, true, true, true},
      {"yes with the save cancelled stays open", PromptAnswer::Yes, false, false, false},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    // The third case writes this file, and without the removal the fourth would find it and
    // wrongly look as if it had saved.
    std::filesystem::remove(Dir("closing.set"));
    StartWithSets();
    SetGrid().SetCurrentCell(0, 0);
    SetKey(Qt::Key_Insert);
    // The prompter carries over from case to case, so the count below has to start from zero.
    prompter.questions.clear();
    prompter.answers = {c.answer};
    if (c.chooseFile) prompter.saveChoices = {QDir("closing.set")};
    // close() returns false when the window refuses the close event, so the result tells whether
    // the editor stayed open.
    EXPECT_EQ(Main().close(), c.closes);
    EXPECT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(std::filesystem::exists(Dir("closing.set")), c.saved);
  }
}

TEST_F(ObjectsTest, LightAndDoorDialogsAnswerThePlacementTools) {
  Start();
  // Light: the dialog opens on the cell's value, selected; typing 300 stores 44.
  MapSetup{Doc()}(5, 3).Light = 3;
  MainNamed<QAction>("SetLightEffect1")->trigger();
  auto handled = std::make_shared<bool>(false);
  // The handler is set up before the press, because the press is what opens the dialog.
  WhenModal<LightDialog>(
      [](LightDialog& dialog) {
        auto* edit = Named<QLineEdit>(dialog, "Edit1");
        EXPECT_EQ(edit->text(), "3");
        EXPECT_EQ(edit->selectedText(), "3");
        edit->setText("300");
        dialog.close();  // the close box keeps the typed value too
      },
      true, handled);
  // Cells are 48 by 32 pixels at full size, so 19.2 by 12.8 at zoom 0.4: 100 / 19.2 is 5.2 and 50
  // / 12.8 is 3.9, which is cell (5, 3).
  PressMouse({100, 50});
  ASSERT_TRUE(*handled);
  // The value is kept in one byte: 300 - 256 = 44.
  EXPECT_EQ(Doc().MapGrid().At(5, 3).Light, 44);

  // Door: 133 opens checked with index 5; unchecking and OK stores 5, offset 2.
  MapSetup{Doc()}(5, 3).DoorIndex = 133;
  MainNamed<QAction>("UpdateDoor1")->trigger();
  WhenModal<DoorDialog>([](DoorDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "FrmDoorDlg");
    auto* core = Named<QCheckBox>(dialog, "CkDoor");
    EXPECT_EQ(core->text(), QString::fromUtf8("巩娄"));
    // 133 is 128 + 5: the box shows the 128 and the index field the remaining 5. Unchecking it
    // therefore stores a plain 5.
    EXPECT_TRUE(core->isChecked());
    EXPECT_EQ(Named<QLineEdit>(dialog, "EdIndex")->text(), "5");
    core->setChecked(false);
    Named<QLineEdit>(dialog, "EdOffset")->setText("2");
    Named<QPushButton>(dialog, "BitBtn1")->click();
  });
  PressMouse({100, 50});
  EXPECT_EQ(Doc().MapGrid().At(5, 3).DoorIndex, 5);
  EXPECT_EQ(Doc().MapGrid().At(5, 3).DoorOffset, 2);

  // Closed any other way: nothing changes.
  WhenModal<DoorDialog>([](DoorDialog& dialog) {
    Named<QLineEdit>(dialog, "EdIndex")->setText("9");
    dialog.reject();
  });
  PressMouse({100, 50});
  EXPECT_EQ(Doc().MapGrid().At(5, 3).DoorIndex, 5);
}

// The door dialog is asked before the edit starts: cancelled, it takes no undo snapshot and
// leaves the map unmodified.
TEST_F(ObjectsTest, ACancelledDoorDialogChangesNothing) {
  Start();
  MainNamed<QAction>("UpdateDoor1")->trigger();
  // A first, accepted edit gives the undo below a known step to take back, from 5 to the new map's
  // 0.
  WhenModal<DoorDialog>([](DoorDialog& dialog) {
    Named<QLineEdit>(dialog, "EdIndex")->setText("5");
    Named<QPushButton>(dialog, "BitBtn1")->click();
  });
  PressMouse({100, 50});
  ASSERT_EQ(Doc().MapGrid().At(5, 3).DoorIndex, 5);
  ASSERT_TRUE(Doc().Modified());
  prompter.saveChoices = {QDir("doors.map")};
  // Saving clears the modified state, so that a change made by the cancelled dialog would show.
  ASSERT_TRUE(App().Commands().SaveAs());
  ASSERT_FALSE(Doc().Modified());

  WhenModal<DoorDialog>([](DoorDialog& dialog) {
    Named<QLineEdit>(dialog, "EdIndex")->setText("9");
    dialog.reject();
  });
  PressMouse({100, 50});
  EXPECT_EQ(Doc().MapGrid().At(5, 3).DoorIndex, 5);
  EXPECT_FALSE(Doc().Modified());

  // The snapshot is still the one of the door's own edit.
  QApplication::setActiveWindow(&Main());
  QTest::keyClick(&Paint(), Qt::Key_Z, Qt::ControlModifier);
  // Had the cancelled dialog taken a snapshot, this undo would have stopped at 5 instead of
  // returning to 0.
  EXPECT_EQ(Doc().MapGrid().At(5, 3).DoorIndex, 0);
}

TEST_F(ObjectsTest, TheLightDialogIsCentredOnTheScreenNotOnTheMainWindow) {
  Start();
  const QRect screen = Main().screen()->availableGeometry();
  // Puts the main window's top left corner at the middle of the screen, which moves its centre
  // well away from the screen's.
  Main().move(screen.topLeft() + QPoint(screen.width() / 2, screen.height() / 2));
  // Without this distance a dialog centred on the main window would pass as well.
  ASSERT_GT((Main().frameGeometry().center() - screen.center()).manhattanLength(), 100);
  MainNamed<QAction>("SetLightEffect1")->trigger();
  auto handled = std::make_shared<bool>(false);
  WhenModal<LightDialog>(
      [screen](LightDialog& dialog) {
        const QPoint offset = dialog.frameGeometry().center() - screen.center();
        // Centres are whole pixels, so odd and even sizes may differ slightly by rounding.
        EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << ", " << offset.y();
        dialog.accept();
      },
      true, handled);
  PressMouse({100, 50});
  // The position is checked inside the handler, so if no dialog opened the test would otherwise
  // pass without checking anything.
  EXPECT_TRUE(*handled);
}

TEST_F(ObjectsTest, PlacingTheObjectChosenInThePalette) {
  // Four images, so that cell 2 clicked below has a picture.
  WriteFixtureLibrary(Dir("Objects2.qbl"), std::vector<LibraryImage>(4, SolidImage(2, 2, FixGrey)));
  Start();
  ObjectPalette& objects = App().Objects();
  MainNamed<QAction>("Object1")->trigger();
  auto* list = Named<QComboBox>(objects, "CbQblIndexList");
  list->setCurrentIndex(1);
  // Qt emits activated() for a user's choice and not for setCurrentIndex(), so it is sent by hand.
  emit list->activated(1);
  QTest::mouseClick(objects.Strip()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    objects.Strip()->CellRect(2).center());
  EXPECT_EQ(Session().Tools().State().Draw, DrawMode::Object);
  PressMouse({100, 50}, Qt::LeftButton, Qt::ControlModifier);
  // List index 1 and cell 2 give 65537, which does not fit in 16 bits: cut to that size it would
  // read as 1.
  EXPECT_EQ(Doc().GetObjectNumber(5, 3), 65535 + 2);
  EXPECT_NE(Doc().GetFrontMark(5, 3), 0) << "Ctrl inverts FrontMark";
}

}  // namespace
}  // namespace tarnwick::testing
