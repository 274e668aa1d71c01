// The size, map scroll and cell move windows, driven through the editor's menus.
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "core/document/map_cell.h"
#include "editor_fixture.h"
#include "ui/dialogs/cell_move_window.h"
#include "ui/dialogs/map_scroll_dialog.h"
#include "ui/dialogs/map_size_dialog.h"

namespace tarnwick::testing {
namespace {

// Drives the editor's modal size and shift dialogs and its cell move window by widget name, then
// checks the map, the paint area and the modified flag. A modal dialog holds up the call that
// opens it, so each test arms its answer first (`AnswerSize`, `CancelSize`, `AnswerShift`) and
// only then triggers the action or calls `Run`. The cell move window isn't modal, so its boxes and
// buttons are worked directly after its action.
class BulkCommandsUiTest : public EditorTest {
 protected:
  // Answers the next size dialog; `handled` turns true once it has.
  std::shared_ptr<bool> AnswerSize(const QString& width, const QString& height,
                                   std::vector<QString>* offered = nullptr) {
    // Shared, because the dialog is answered after this function has returned and the caller may
    // still be polling the flag.
    auto handled = std::make_shared<bool>(false);
    WhenModal<MapSizeDialog>(
        [=](MapSizeDialog& dialog) {
          auto* widthEdit = Named<QLineEdit>(dialog, "EdWidth");
          auto* heightEdit = Named<QLineEdit>(dialog, "EdHeight");
          EXPECT_EQ(dialog.focusWidget(), widthEdit);
          // The texts must be read before they are overwritten below. `offered` is captured as a
          // bare pointer, so the caller's vector has to outlive the dialog.
          if (offered != nullptr) {
            offered->push_back(widthEdit->text());
            offered->push_back(heightEdit->text());
          }
          widthEdit->setText(width);
          heightEdit->setText(height);
          Named<QPushButton>(dialog, "BitBtn1")->click();
        },
        true, handled);
    return handled;
  }

  void CancelSize() {
    WhenModal<MapSizeDialog>([](MapSizeDialog& dialog) { Named<QPushButton>(dialog, "BitBtn2")->click(); });
  }

  void AnswerShift(const QString& dx, const QString& dy) {
    WhenModal<MapScrollDialog>([=](MapScrollDialog& dialog) {
      auto* xEdit = Named<QLineEdit>(dialog, "EdX");
      auto* yEdit = Named<QLineEdit>(dialog, "EdY");
      EXPECT_TRUE(xEdit->text().isEmpty());
      EXPECT_TRUE(yEdit->text().isEmpty());
      xEdit->setText(dx);
      yEdit->setText(dy);
      Named<QPushButton>(dialog, "Button1")->click();
    });
  }

  void Trigger(const char* action) { MainNamed<QAction>(action)->trigger(); }

  void Undo() {
    // Qt matches a window's shortcuts only while that window is active, and a dialog may have been
    // active last.
    QApplication::setActiveWindow(&Main());
    QTest::keyClick(&Paint(), Qt::Key_Z, Qt::ControlModifier);
  }
};

TEST_F(BulkCommandsUiTest, SizeDialogLimitsWhatIsTyped) {
  Start();
  MapSizeDialog& dialog = App().MapSize();
  EXPECT_EQ(dialog.windowTitle(), "Map Size (999x999)");
  EXPECT_EQ(Named<QPushButton>(dialog, "BitBtn1")->text(), "&Go/Save/Done");
  struct Case {
    const char* typed;
    std::int32_t size;
  };
  // Too large a number is cut to 999 and a negative one raised to 1, yet 0 stays 0. Text that is
  // no number gives 1, and so does 2147483648, one more than a 32-bit int holds, rather than 999.
  const std::vector<Case> table = {{"20", 20}, {"5000", 999}, {"999", 999}, {"-3", 1},
                                   {"0", 0},   {"abc", 1},    {"", 1},      {"2147483648", 1}};
  for (const Case& c : table) {
    AnswerSize(c.typed, c.typed);
    const std::optional<MapSize> size = dialog.Run();
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->Width, c.size) << c.typed;
    EXPECT_EQ(size->Height, c.size) << c.typed;
  }
  CancelSize();
  EXPECT_FALSE(dialog.Run().has_value());
}

TEST_F(BulkCommandsUiTest, ResizeRoundTripRestoresTheHiddenCells) {
  Start();
  // Outside 100 x 100 but inside 200 x 200, so the first resize hides this cell and the second
  // shows it again.
  MapSetup{Doc()}(150, 150).MiddleImage = 3;
  std::vector<QString> offered;
  AnswerSize("100", "100", &offered);
  Trigger("Resize1");
  EXPECT_EQ(Doc().MapWidth(), 100);
  // A cell is 48 x 32 pixels at zoom 0.4, and one pixel is added: 100 * 19.2 + 1 = 1921 and 100 *
  // 12.8 + 1 = 1281.
  EXPECT_EQ(Paint().size(), QSize(1921, 1281));
  EXPECT_TRUE(Doc().Modified());
  AnswerSize("200", "200", &offered);
  Trigger("Resize1");
  EXPECT_EQ(Doc().MapWidth(), 200);
  EXPECT_EQ(Paint().size(), QSize(3841, 2561));
  EXPECT_EQ(Doc().MapGrid().At(150, 150).MiddleImage, 3);
  // The second dialog offers 20 x 20 again although the map is 100 x 100 by then: the boxes don't
  // follow the current size.
  EXPECT_EQ(offered, std::vector<QString>({"20", "20", "20", "20"}));

  // Cancel changes nothing; 0 x 0 leaves a one-pixel paint area.
  Doc().MarkSaved();
  CancelSize();
  Trigger("Resize1");
  EXPECT_FALSE(Doc().Modified());
  AnswerSize("0", "0");
  Trigger("Resize1");
  EXPECT_EQ(Paint().size(), QSize(1, 1));
}

TEST_F(BulkCommandsUiTest, NewThroughTheMenuAsksTheSizeAndEmptiesTheMap) {
  Start();
  MapSetup{Doc()}(3, 3).MiddleImage = 8;
  const std::shared_ptr<bool> handled = AnswerSize("30", "12");
  Trigger("New1");
  ASSERT_TRUE(WaitUntil([&] { return *handled; }));
  EXPECT_EQ(Doc().MapWidth(), 30);
  // (3, 3) lies inside the new 30 x 12 map, so a zero here means the cell was emptied, not just
  // cut off.
  EXPECT_EQ(Doc().MapGrid().At(3, 3).MiddleImage, 0);
  EXPECT_EQ(MainNamed<QLabel>("LbMapName")->text(), "Untitled.map");
  // 30 * 19.2 + 1 = 577; 12 * 12.8 = 153.6 counts as 154, plus 1 is 155.
  EXPECT_EQ(Paint().size(), QSize(577, 155));
}

TEST_F(BulkCommandsUiTest, MapScrollShiftsTheContentAndCanBeUndone) {
  Start();
  MapScrollDialog& dialog = App().MapScroll();
  EXPECT_EQ(dialog.windowTitle(), "Edit Map X,Y");
  EXPECT_EQ(Named<QPushButton>(dialog, "Button1")->text(), "&Save");
  MapSetup{Doc()}(0, 10).FrontImage = 6;
  MapSetup{Doc()}(0, 10).ObjectLibrary = 1;
  AnswerShift("3", "-5");
  Trigger("MapScroll1");
  // The object goes from (0, 10) to (0 + 3, 10 - 5) = (3, 5). What would move into (0, 10) lies at
  // column -3, off the map, so the cell ends up empty.
  EXPECT_EQ(Doc().MapGrid().At(0, 10).FrontImage, 0);
  EXPECT_EQ(Doc().MapGrid().At(3, 5).FrontImage, 6);
  EXPECT_EQ(Doc().MapGrid().At(3, 5).ObjectLibrary, 1);
  EXPECT_TRUE(Doc().Modified());

  Undo();
  EXPECT_EQ(Doc().MapGrid().At(0, 10).FrontImage, 6);
  EXPECT_EQ(Doc().MapGrid().At(3, 5).FrontImage, 0);
}

TEST_F(BulkCommandsUiTest, MapScrollWithEmptyBoxesKeepsTheMap) {
  Start();
  MapSetup{Doc()}(7, 7).MiddleImage = 2;
  // An empty box counts as a shift of 0.
  AnswerShift("", "");
  Trigger("MapScroll1");
  EXPECT_EQ(Doc().MapGrid().At(7, 7).MiddleImage, 2);
}

TEST_F(BulkCommandsUiTest, CellMoveWindowMovesAndRemovesObjects) {
  Start();
  CellMoveWindow& window = App().CellMove();
  auto* moveImage = Named<QLineEdit>(window, "Edit1");
  auto* moveRows = Named<QLineEdit>(window, "Edit3");
  auto* removeImage = Named<QLineEdit>(window, "Edit4");
  auto* moveButton = Named<QPushButton>(window, "Button1");
  auto* removeButton = Named<QPushButton>(window, "Button2");
  MapSetup{Doc()}(5, 5).FrontImage = 13;  // image index 12
  // The same image with the mark bit set beside it, to show that a move takes the image bits
  // alone.
  MapSetup{Doc()}(8, 1).FrontImage = 13 | FrontMark;
  // Left in the box before the window is shown, to prove that showing it clears the boxes.
  moveImage->setText("stale");
  Trigger("CellMove1");
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.window(), &Main()) << "beside the map, in its dock";
  EXPECT_TRUE(moveImage->text().isEmpty());

  // Out-of-range rows do nothing.
  for (const char* rows : {"10", "-1"}) {
    moveImage->setText("12");
    moveRows->setText(rows);
    moveButton->click();
    EXPECT_EQ(Doc().MapGrid().At(5, 5).FrontImage, 13) << rows;
    EXPECT_FALSE(Doc().Modified()) << rows;
  }

  // The image box still holds "12" from the loop; only the rows change.
  moveRows->setText("2");
  moveButton->click();
  EXPECT_EQ(Doc().MapGrid().At(5, 5).FrontImage & ImageMask, 0);
  EXPECT_EQ(Doc().MapGrid().At(5, 7).FrontImage & ImageMask, 13);
  EXPECT_EQ(Doc().MapGrid().At(8, 1).FrontImage, FrontMark) << "the mark stays where it was";
  EXPECT_EQ(Doc().MapGrid().At(8, 3).FrontImage & ImageMask, 13);
  EXPECT_TRUE(Doc().Modified());

  // Clears the flag the move set, so that the checks below speak for the remove button alone.
  Doc().MarkSaved();
  removeButton->click();  // empty box: nothing
  EXPECT_FALSE(Doc().Modified());
  removeImage->setText("12");
  removeButton->click();
  EXPECT_EQ(Doc().MapGrid().At(5, 7).FrontImage & ImageMask, 0);
  EXPECT_EQ(Doc().MapGrid().At(8, 3).FrontImage & ImageMask, 0);
  EXPECT_TRUE(Doc().Modified());

  // One step back undoes only the removal: the object returns to (5, 7), where the move had put
  // it, not to (5, 5).
  Undo();
  EXPECT_EQ(Doc().MapGrid().At(5, 7).FrontImage & ImageMask, 13);
}

}  // namespace
}  // namespace tarnwick::testing
