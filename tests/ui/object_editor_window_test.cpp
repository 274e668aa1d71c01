// The object editor window: opened from the set window and the menu, composing on its canvas,
// its library strip and the tile palette that sits inside it while it is open.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest/QTest>

#include "editor_fixture.h"
#include "support/library_fixture.h"
#include "ui/objects/editor_canvas.h"
#include "ui/objects/object_editor_window.h"
#include "ui/objects/object_set_window.h"
#include "ui/palettes/object_strip.h"
#include "ui/palettes/palette_grid.h"
#include "ui/palettes/tile_palette.h"

namespace tarnwick::testing {
namespace {

// One set: object 5 of the first library at (0, 0) with 4 frames, 2 ticks and Alpha.
const char* const OneSet = "NEW\r\n[1]\r\n0 0 -1 5 0 4 2 t 0 0 0 \r\n";

// The editor is worked from inside a callback: a test registers it with WhenEditorOpens, then
// triggers the action that opens the window, and looks at the stored sets once that call has
// returned. The order matters, because nothing would drive the editor if the callback came second.
// Each callback therefore also closes the editor on its way out, through Exit, Done/Save or the
// way of leaving under test.
class ObjectEditorTest : public EditorTest {
 protected:
  void SetUp() override {
    // The libraries differ in image count, 10 against 40, so the strip's column count tells which
    // of them it shows. All files are on disk before Start(), so the application finds them when
    // it comes up.
    WriteFixtureLibrary(Dir("Objects.qbl"), std::vector<LibraryImage>(10, SolidImage(48, 32, FixRed)));
    WriteFixtureLibrary(Dir("Objects3.qbl"), std::vector<LibraryImage>(40, SolidImage(48, 32, FixGreen)));
    WriteFixtureLibrary(Dir("Tiles.qbl"), std::vector<LibraryImage>(20, SolidImage(96, 64, FixBlue)));
    WriteBytes(Dir("quorv.set"), OneSet);
    Start();
    // Presses count from two seconds after opening: the guard is tested in core.
    Editor().SetClock([this] { return now_; });
  }

  ObjectEditorWindow& Editor() { return App().ObjectEditor(); }
  // Moves the fixture's own clock, so no test really waits. The editor's clock reads now_ at each
  // call, which makes the step count at once, and time stands still between two calls.
  void PassTheGuard() { now_ += std::chrono::seconds(2); }

  // A click on the canvas cell (col, row).
  void ClickCell(ObjectEditorWindow& editor, int col, int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    // The geometry is asked at click time, so the position fits the canvas as it is laid out then.
    // Five pixels inside the corner leave room for cutting a fractional edge down to an int.
    // Columns and rows may be negative, as cells also lie left of and above the origin.
    EditorCanvas& canvas = editor.Canvas();
    const EditorRect rect = canvas.Geometry().CellRect({col, row});
    QTest::mouseClick(&canvas, Qt::LeftButton, keys,
                      QPoint(static_cast<int>(rect.Left) + 5, static_cast<int>(rect.Top) + 5));
  }

  // Runs `act` on the editor once it is open; true when it ran.
  std::shared_ptr<bool> WhenEditorOpens(std::function<void(ObjectEditorWindow&)> act) {
    // The flag is shared because the callback runs after this function has returned; a plain local
    // would be gone by then. Callers test it after the opening action, as a callback that never
    // ran would skip its own expectations without a failure.
    auto handled = std::make_shared<bool>(false);
    WhenModal<ObjectEditorWindow>(
        [this, act](ObjectEditorWindow& editor) {
          // Each opening needs its own two seconds, so the clock moves here rather than once in
          // SetUp; without it the clicks made by act would fall within the guard's time.
          PassTheGuard();
          act(editor);
        },
        true, handled);
    return handled;
  }

  // Opens the set window and double-clicks a row, which opens the editor. The callback must
  // already be registered, since the whole editor session takes place within the double-click. The
  // row equal to the number of sets is the blank one: with the single set of SetUp, row 0 is that
  // set and row 1 is blank.
  void DoubleClickSet(int row) {
    ObjectSetWindow& sets = App().ObjectSets();
    MainNamed<QAction>("ObjectSet1")->trigger();
    PaletteGrid& grid = *sets.Grid();
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.CellRect(row, 0).center());
  }

 private:
  // Only its distance from the moment of opening matters, so any start value would do;
  // PassTheGuard is what advances it.
  std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::now();
};

// Follows one set through the whole round: the values of OneSet reach the controls, a piece and a
// mark are added, and Done/Save writes all of it back to set 0.
TEST_F(ObjectEditorTest, OpensTheSetShowsItsAnimationAndDoneSaveStoresTheChanges) {
  const auto handled = WhenEditorOpens([this](ObjectEditorWindow& editor) {
    EXPECT_TRUE(editor.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(Named<QSpinBox>(editor, "SeAniFrame")->value(), 4);
    EXPECT_EQ(Named<QSpinBox>(editor, "SeAniTick")->value(), 2);
    EXPECT_TRUE(Named<QCheckBox>(editor, "CkAlpha")->isChecked());
    EXPECT_EQ(editor.Editor().Model.EditEntries.size(), 1u);
    // An object of the strip's library at (1, 0), then a FrontMark on (0, 0).
    editor.Strip().SetColumns(10, 24);
    // Strip cell 3 makes object 3 of the first library the current one, so the next canvas click
    // places it; the stored ObjectRef is then plain 3.
    QTest::mouseClick(editor.Strip().viewport(), Qt::LeftButton, Qt::NoModifier, editor.Strip().CellRect(3).center());
    ClickCell(editor, 1, 0);
    Named<QToolButton>(editor, "BtnMark1")->click();
    ClickCell(editor, 0, 0);
    Named<QSpinBox>(editor, "SeAniTick")->setValue(7);
    Named<QPushButton>(editor, "BtnOk")->click();
  });
  DoubleClickSet(0);
  ASSERT_TRUE(*handled);
  const ObjectSet* stored = Session().Workspace().ObjectSets().GetObjectSet(0);
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->Entries.size(), 2u);
  // The mark went onto the piece that was already at (0, 0), so there are two entries and not
  // three: entry 0 is the old object with its mark, entry 1 the object placed at column 1.
  EXPECT_EQ(stored->Entries[0].Marks, 2);
  EXPECT_EQ(stored->Entries[1].Dx, 1);
  EXPECT_EQ(stored->Entries[1].ObjectRef, 3);
  // Only the ticks were changed, from 2 to 7. The new piece was given no animation of its own, yet
  // it must carry the set's 4 frames and Alpha as well.
  for (const ObjectSetEntry& entry : stored->Entries) {
    EXPECT_EQ(entry.Ticks, 7) << "the animation belongs to the whole set";
    EXPECT_EQ(entry.Frames, 4);
    EXPECT_EQ(entry.Alpha, 1);
  }
  EXPECT_TRUE(Session().Workspace().ObjectSets().Modified()) << "the unsaved-sets question will ask";
}

TEST_F(ObjectEditorTest, ExitLeavesTheSetButTheEditorKeepsItsEntries) {
  const auto handled = WhenEditorOpens([this](ObjectEditorWindow& editor) {
    ClickCell(editor, 2, 2, Qt::ControlModifier);  // nothing there
    ClickCell(editor, 0, 0, Qt::ControlModifier);  // removes the set's entry
    EXPECT_TRUE(editor.Editor().Model.EditEntries.empty());
    Named<QPushButton>(editor, "BitBtn1")->click();
  });
  DoubleClickSet(0);
  // The checks below expect an untouched set, so they would also hold if the editor had never
  // opened; this line rules that out.
  ASSERT_TRUE(*handled);
  ASSERT_NE(Session().Workspace().ObjectSets().GetObjectSet(0), nullptr);
  // Ctrl-click removed the piece from the editor's own entries only. Exit copies nothing back, so
  // the stored set still has its one entry while the editor has none.
  EXPECT_EQ(Session().Workspace().ObjectSets().GetObjectSet(0)->Entries.size(), 1u);
  EXPECT_FALSE(Session().Workspace().ObjectSets().Modified());

  // The menu item opens what the editor holds from its last use.
  const auto again = WhenEditorOpens([](ObjectEditorWindow& editor) {
    EXPECT_TRUE(editor.Editor().Model.EditEntries.empty());
    Named<QPushButton>(editor, "BitBtn1")->click();  // Exit
  });
  MainNamed<QAction>("RunObjEditer1")->trigger();
  EXPECT_TRUE(*again);
}

TEST_F(ObjectEditorTest, DoneSaveOnTheBlankRowAddsASet) {
  const auto handled = WhenEditorOpens([this](ObjectEditorWindow& editor) {
    EXPECT_TRUE(editor.Editor().Model.EditEntries.empty());
    editor.Strip().SetColumns(10, 24);
    QTest::mouseClick(editor.Strip().viewport(), Qt::LeftButton, Qt::NoModifier, editor.Strip().CellRect(1).center());
    ClickCell(editor, 0, 0);
    Named<QPushButton>(editor, "BtnOk")->click();
  });
  // Row 1 is the blank row after the only set, which is why the editor starts empty and Done/Save
  // adds a set instead of replacing one.
  DoubleClickSet(1);
  ASSERT_TRUE(*handled);
  EXPECT_EQ(Session().Workspace().ObjectSets().Count(), 2);
  // Two sets and the blank row that follows them.
  EXPECT_EQ(App().ObjectSets().Grid()->RowCount(), 3);
}

// Done/Save from the Objects menu keeps the set: a new set after the current one, which Ctrl+Z
// in the set window takes back.
TEST_F(ObjectEditorTest, DoneSaveFromTheMenuAddsTheSetAfterTheCurrentOne) {
  ObjectSetWindow& sets = App().ObjectSets();
  // The current row decides where the new set goes: with row 0 current it must land at index 1.
  sets.Grid()->SetCurrentCell(0, 0);
  const auto handled = WhenEditorOpens([this](ObjectEditorWindow& editor) {
    EXPECT_TRUE(Named<QPushButton>(editor, "BtnOk")->toolTip().contains("new set")) << "the button says where it stores";
    editor.Strip().SetColumns(10, 24);
    QTest::mouseClick(editor.Strip().viewport(), Qt::LeftButton, Qt::NoModifier, editor.Strip().CellRect(2).center());
    ClickCell(editor, 3, 1);
    Named<QPushButton>(editor, "BtnOk")->click();
  });
  MainNamed<QAction>("RunObjEditer1")->trigger();
  ASSERT_TRUE(*handled);
  ASSERT_EQ(Session().Workspace().ObjectSets().Count(), 2);
  const ObjectSet* added = Session().Workspace().ObjectSets().GetObjectSet(1);
  ASSERT_NE(added, nullptr);
  ASSERT_FALSE(added->Entries.empty());
  // The piece placed last is at the back, so this check does not depend on what the editor may
  // have held before the menu opened it.
  EXPECT_EQ(added->Entries.back().Dx, 3);
  EXPECT_EQ(added->Entries.back().ObjectRef, 2);
  // This test never opens the set window itself; Done/Save from the menu has to show it and move
  // its current row to the added set.
  EXPECT_TRUE(sets.isVisible()) << "shown where it went";
  EXPECT_EQ(sets.Grid()->Row(), 1);
  EXPECT_TRUE(Session().Workspace().ObjectSets().Modified());

  // Qt matches window-wide shortcuts against the active window, so the set window is made active
  // before the key is sent.
  QApplication::setActiveWindow(&sets);
  QTest::keyClick(sets.Grid(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Session().Workspace().ObjectSets().Count(), 1);
  // Taking back the only change also takes back the modified state, not just the added set.
  EXPECT_FALSE(Session().Workspace().ObjectSets().Modified());
}

// Esc, the title bar's close and Clear ask before they throw away pieces; No keeps them.
TEST_F(ObjectEditorTest, PiecesAreNotThrownAwayWithoutAQuestion) {
  const struct {
    const char* name;
    std::function<void(ObjectEditorWindow&)> leave;
    bool clears;  // Clear empties the canvas; the others close the editor
  } ways[] = {
      {"Esc", [](ObjectEditorWindow& editor) { QTest::keyClick(&editor, Qt::Key_Escape); }, false},
      {"the title bar's close", [](ObjectEditorWindow& editor) { editor.close(); }, false},
      {"Clear", [](ObjectEditorWindow& editor) { Named<QPushButton>(editor, "BtnClear")->click(); }, true},
  };
  // Three ways of leaving with two answers each give six runs. Each run opens set 0 afresh by
  // double-click, so pieces left in the editor by the run before do not carry over.
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    for (const bool yes : {false, true}) {
      prompter.yesNoQuestions.clear();
      // The answer is queued before the editor opens, because the question is asked in the middle
      // of way.leave.
      prompter.yesNoAnswers = {yes};
      bool stayedOpen = false;
      std::size_t pieces = 0;
      const auto handled = WhenEditorOpens([&](ObjectEditorWindow& editor) {
        ClickCell(editor, 0, 0, Qt::ControlModifier);  // the set's one piece goes: a change
        editor.Strip().SetColumns(10, 24);
        QTest::mouseClick(editor.Strip().viewport(), Qt::LeftButton, Qt::NoModifier, editor.Strip().CellRect(2).center());
        // One piece was removed and another placed, so the count is 1 before and after. The
        // question must come from what the pieces are, not from how many there are.
        ClickCell(editor, 1, 1);
        way.leave(editor);
        stayedOpen = editor.isVisible();
        pieces = editor.Editor().Model.EditEntries.size();
        // Esc or close answered with No, and Clear with either answer, leave the editor open. It
        // has to be closed here for the double-click below to return. Exit must add no second
        // question, or the count of one would fail.
        if (stayedOpen) Named<QPushButton>(editor, "BitBtn1")->click();  // Exit asks nothing
      });
      DoubleClickSet(0);
      ASSERT_TRUE(*handled);
      EXPECT_EQ(prompter.yesNoQuestions.size(), 1u) << yes;
      // Clear keeps the window open whatever the answer; the other two keep it open only on No.
      EXPECT_EQ(stayedOpen, way.clears || !yes) << yes;
      // Only Clear with Yes gives 0. Esc with Yes closes the window but still gives 1, since a
      // closed editor keeps its entries.
      EXPECT_EQ(pieces, way.clears && yes ? 0u : 1u) << yes;
      ASSERT_NE(Session().Workspace().ObjectSets().GetObjectSet(0), nullptr);
      EXPECT_EQ(Session().Workspace().ObjectSets().GetObjectSet(0)->Entries.front().ObjectRef, 5) << "nothing was stored";
    }
  }
  // Unchanged pieces go without a question.
  prompter.yesNoQuestions.clear();
  const auto handled = WhenEditorOpens([](ObjectEditorWindow& editor) { QTest::keyClick(&editor, Qt::Key_Escape); });
  DoubleClickSet(0);
  ASSERT_TRUE(*handled);
  EXPECT_TRUE(prompter.yesNoQuestions.empty());
}

TEST_F(ObjectEditorTest, TheLibraryListChoosesTheStripsLibrary) {
  const auto handled = WhenEditorOpens([this](ObjectEditorWindow& editor) {
    auto* list = Named<QComboBox>(editor, "CbQblIndexList");
    // The list has a row for every library name, although this fixture writes only two of the
    // object libraries.
    ASSERT_EQ(list->count(), 18);
    EXPECT_EQ(list->itemText(0), "Objects.qbl");
    EXPECT_EQ(list->itemText(17), "Objects18.qbl");
    EXPECT_EQ(editor.Strip().ColumnCount(), 10);
    list->setCurrentIndex(2);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends the signal itself.
    emit list->activated(2);
    EXPECT_EQ(editor.Editor().Model.SelectedLibrary, 2);
    EXPECT_EQ(editor.Strip().ColumnCount(), 40);
    // Arrow keys alone must choose the object: 17 steps to the right from column 0 reach object
    // 17, and the canvas click then places it without any click on the strip.
    for (int i = 0; i < 17; ++i) QTest::keyClick(&editor.Strip(), Qt::Key_Right);
    ClickCell(editor, -3, 1);
    const ObjectSetEntry* entry = editor.Editor().Model.FindEntry(-3, 1);
    ASSERT_NE(entry, nullptr);
    // A reference joins library and object in one number: the library index times 65535 plus the
    // object index, here 131070 + 17 = 131087. For library 0 it is just the object index.
    EXPECT_EQ(entry->ObjectRef, 2 * 65535 + 17);
    Named<QPushButton>(editor, "BitBtn1")->click();  // Exit
  });
  MainNamed<QAction>("RunObjEditer1")->trigger();
  EXPECT_TRUE(*handled);
}

TEST_F(ObjectEditorTest, TheTilePaletteMovesInAndBackOut) {
  TilePalette& tiles = App().Tiles();
  QDockWidget& dock = *MainNamed<QDockWidget>("TFrmTileDock");
  // The palette is a single widget that is reparented into the editor and back, so the same
  // references serve inside the callback and after it.
  const auto handled = WhenEditorOpens([&](ObjectEditorWindow& editor) {
    EXPECT_EQ(tiles.parentWidget(), &editor);
    EXPECT_FALSE(tiles.isWindow()) << "inside the editor";
    EXPECT_TRUE(tiles.isVisible());
    EXPECT_EQ(tiles.pos(), QPoint(80, 30));
    EXPECT_EQ(tiles.size(), QSize(280, 275)) << "as it was made, whatever its dock made of it";
    // A tile picked there presses the editor's Tile button; an even cell takes it, an odd one beeps.
    PaletteGrid& grid = *tiles.Grid();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.CellRect(0, 3).center());
    EXPECT_TRUE(Named<QToolButton>(editor, "BTile")->isChecked());
    ClickCell(editor, -2, 2);
    // Column 1 is odd, so the tile is refused and no entry appears, whereas (-2, 2) is even both
    // ways. The tile images are 96 pixels wide, two of the canvas's 48-pixel columns.
    ClickCell(editor, 1, 0);
    ASSERT_NE(editor.Editor().Model.FindEntry(-2, 2), nullptr);
    EXPECT_EQ(editor.Editor().Model.FindEntry(-2, 2)->TileIndex, 3);
    EXPECT_EQ(editor.Editor().Model.FindEntry(1, 0), nullptr);
    Named<QPushButton>(editor, "BitBtn1")->click();  // Exit
  });
  MainNamed<QAction>("RunObjEditer1")->trigger();
  ASSERT_TRUE(*handled);
  EXPECT_TRUE(dock.isAncestorOf(&tiles)) << "back in its dock";
  EXPECT_FALSE(tiles.isVisible()) << "which was never shown";

  // Open beside the map before, and smaller there, it is there again after.
  MainNamed<QAction>("TileDetail1")->trigger();
  // A height of 120 is well below the palette's 275, so the size check in the second opening would
  // fail if the palette came in with the size its dock gave it.
  Main().resizeDocks({&dock}, {120}, Qt::Vertical);
  const auto again = WhenEditorOpens([&](ObjectEditorWindow& editor) {
    EXPECT_EQ(tiles.parentWidget(), &editor);
    EXPECT_EQ(tiles.size(), QSize(280, 275));
    Named<QPushButton>(editor, "BitBtn1")->click();  // Exit
  });
  MainNamed<QAction>("RunObjEditer1")->trigger();
  ASSERT_TRUE(*again);
  EXPECT_TRUE(dock.isAncestorOf(&tiles));
  // Visibility goes back to what it was before the editor opened: hidden after the first round,
  // shown after this one.
  EXPECT_TRUE(tiles.isVisible());
}

// Mode keys and mark keys behave differently. F1 and F2 choose a mode, and pressing the same one
// again changes nothing; F3 and F7 both toggle the first mark, F8 works on the second.
TEST_F(ObjectEditorTest, KeysSwitchModesAndMarks) {
  const auto handled = WhenEditorOpens([](ObjectEditorWindow& editor) {
    QTest::keyClick(&editor, Qt::Key_F1);
    EXPECT_TRUE(Named<QToolButton>(editor, "BTile")->isChecked());
    QTest::keyClick(&editor, Qt::Key_F1);
    EXPECT_TRUE(Named<QToolButton>(editor, "BTile")->isChecked()) << "a mode button stays down";
    QTest::keyClick(&editor, Qt::Key_F2);
    EXPECT_TRUE(Named<QToolButton>(editor, "BObj")->isChecked());
    QTest::keyClick(&editor, Qt::Key_F7);
    EXPECT_TRUE(Named<QToolButton>(editor, "BtnMark1")->isChecked());
    QTest::keyClick(&editor, Qt::Key_F3);
    EXPECT_FALSE(Named<QToolButton>(editor, "BtnMark1")->isChecked());
    QTest::keyClick(&editor, Qt::Key_F8);
    EXPECT_TRUE(Named<QToolButton>(editor, "BtnMark2")->isChecked());
    // Door Test stays down once pressed.
    QToolButton* doorTest = Named<QToolButton>(editor, "BtnDoorTest");
    doorTest->click();
    // The second click is the point of the check: an ordinary checkable button would be up again
    // after it.
    doorTest->click();
    EXPECT_TRUE(doorTest->isChecked());
    Named<QPushButton>(editor, "BitBtn1")->click();  // Exit
  });
  MainNamed<QAction>("RunObjEditer1")->trigger();
  EXPECT_TRUE(*handled);
}

// Enter presses no button of the editor: typed in a spin edit, in the library list or strip, or
// on a focused "Done/Save", it must not click "Clear" and store an empty set.
TEST_F(ObjectEditorTest, EnterClearsNothingAndDoneSaveStoresTheWholeSet) {
  // This is a copy of the stored set, extended to two pieces and put back before the editor opens,
  // so that losing either piece shows in the count.
  ObjectSet two = *Session().Workspace().ObjectSets().GetObjectSet(0);
  ObjectSetEntry second = two.Entries.front();
  second.Dx = 1;
  two.Entries.push_back(second);
  Session().Workspace().ObjectSets().ReplaceObjectSet(0, two);

  const auto handled = WhenEditorOpens([this](ObjectEditorWindow& editor) {
    for (QPushButton* button : editor.findChildren<QPushButton*>()) {
      // Qt turns autoDefault on for push buttons in a dialog, and Enter then clicks one of them.
      // Both properties must be off on every button, including any that is added later.
      EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
      EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    }
    for (const char* name : {"SeAniFrame", "CbQblIndexList", "DetailGrid", "BtnOk"}) {
      // Return and the keypad's Enter are separate keys in Qt, so each is tried on each control.
      for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QWidget* target = Named<QWidget>(editor, name);
        // Focus matters for "BtnOk" above all, because an autoDefault button becomes the default
        // one while it has the focus.
        target->setFocus();
        QTest::keyClick(target, key);
        EXPECT_EQ(editor.Editor().Model.EditEntries.size(), 2u) << name;
        EXPECT_TRUE(editor.isVisible()) << "Enter on " << name << " closes nothing";
      }
    }
    Named<QPushButton>(editor, "BtnOk")->click();
  });
  DoubleClickSet(0);
  ASSERT_TRUE(*handled);
  const ObjectSet* stored = Session().Workspace().ObjectSets().GetObjectSet(0);
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->Entries.size(), 2u);
  EXPECT_EQ(stored->Entries[1].Dx, 1);
}

// The editor sees its keys before any of its controls, the library list included (which would
// open on F4), and the tile palette while it sits inside the editor.
TEST_F(ObjectEditorTest, EditorKeysWorkWhicheverControlHasTheFocus) {
  const auto handled = WhenEditorOpens([this](ObjectEditorWindow& editor) {
    // The order of the rows matters, as each mark key toggles. F4 puts the second mark down and F8
    // lifts it, then F3 and F7 do the same for the first. After all six keys both marks are up
    // again, so the next control starts from the same state.
    const struct {
      Qt::Key key;
      const char* button;
      bool down;
    } presses[] = {
        {Qt::Key_F4, "BtnMark2", true}, {Qt::Key_F8, "BtnMark2", false}, {Qt::Key_F3, "BtnMark1", true},
        {Qt::Key_F7, "BtnMark1", false}, {Qt::Key_F1, "BTile", true},   {Qt::Key_F2, "BObj", true},
    };
    auto* libraryList = Named<QComboBox>(editor, "CbQblIndexList");
    const std::vector<QWidget*> controls = {libraryList,
                                            Named<QWidget>(editor, "SeAniFrame"),
                                            Named<QWidget>(editor, "DetailGrid"),
                                            Named<QWidget>(editor, "CkViewMark"),
                                            Named<QWidget>(editor, "BtnOk"),
                                            App().Tiles().Grid()};
    for (QWidget* control : controls) {
      for (const auto& press : presses) {
        // Focus is set anew for each key, so a key that moved it could not let the next one go to
        // another control.
        control->setFocus();
        QTest::keyClick(control, press.key);
        EXPECT_EQ(Named<QToolButton>(editor, press.button)->isChecked(), press.down)
            << control->objectName().toStdString() << " " << QKeySequence(press.key).toString().toStdString();
      }
    }
    EXPECT_FALSE(libraryList->view()->isVisible()) << "F4 did not open the library list";
    // The keys must not reach the list in any other way either: its library is still the first.
    EXPECT_EQ(editor.Editor().Model.SelectedLibrary, 0);
    Named<QPushButton>(editor, "BitBtn1")->click();  // Exit
  });
  MainNamed<QAction>("RunObjEditer1")->trigger();
  EXPECT_TRUE(*handled);
}

// A tile picked while the editor is closed chooses its Tile mode too.
TEST_F(ObjectEditorTest, ATileClickWhileTheEditorIsClosedPressesItsTileButton) {
  TilePalette& tiles = App().Tiles();
  MainNamed<QAction>("TileDetail1")->trigger();
  ASSERT_TRUE(tiles.isVisible());
  PaletteGrid& grid = *tiles.Grid();
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.CellRect(0, 2).center());
  // The editor's window exists while it is closed, so its button can be read before the first
  // opening.
  EXPECT_TRUE(Named<QToolButton>(Editor(), "BTile")->isChecked());

  const auto handled = WhenEditorOpens([](ObjectEditorWindow& editor) {
    // Opening from the menu must keep the mode chosen earlier and not fall back to object mode.
    EXPECT_TRUE(Named<QToolButton>(editor, "BTile")->isChecked());
    EXPECT_FALSE(Named<QToolButton>(editor, "BObj")->isChecked());
    Named<QPushButton>(editor, "BitBtn1")->click();  // Exit
  });
  MainNamed<QAction>("RunObjEditer1")->trigger();
  EXPECT_TRUE(*handled);
}

TEST_F(ObjectEditorTest, TheCursorLabelNamesTheCellUnderThePointer) {
  const auto handled = WhenEditorOpens([](ObjectEditorWindow& editor) {
    EditorCanvas& canvas = editor.Canvas();
    const EditorCanvasGeometry geometry = canvas.Geometry();
    const auto moveTo = [&canvas](QPointF at) {
      // The event is built by hand and sent straight to the canvas, so it is handled before
      // sendEvent returns and takes fractional positions without moving the real pointer.
      QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(&canvas, &move);
    };
    // One pixel left of and above the origin belongs to cell -1, not 0. Dividing -1 by the cell
    // size and cutting off the fraction would give 0, so the canvas has to round down.
    moveTo(QPointF(geometry.OriginX() - 1, geometry.OriginY() - 1));
    EXPECT_EQ(Named<QLabel>(editor, "Label1")->text(), "-1 : -1");
    // 48 * 3 = 144 is exactly the left edge of column 3, so an edge belongs to the cell that
    // begins there; five pixels above the origin is still row -1.
    moveTo(QPointF(geometry.OriginX() + 48 * 3, geometry.OriginY() - 5));
    EXPECT_EQ(Named<QLabel>(editor, "Label1")->text(), "3 : -1");
    EXPECT_TRUE(editor.Editor().CursorRect(geometry).has_value());
    Named<QPushButton>(editor, "BitBtn1")->click();  // Exit
  });
  MainNamed<QAction>("RunObjEditer1")->trigger();
  EXPECT_TRUE(*handled);
}

}  // namespace
}  // namespace tarnwick::testing
