#include <string>
#include <vector>

#include <QLineEdit>
#include <QPushButton>

#include "core/document/map_cell.h"
#include "editor_fixture.h"
#include "ui/app/map_size_dialog.h"
#include "ui/app/move_obj_window.h"
#include "ui/app/scroll_map_dialog.h"

namespace tarnwick::testing {
namespace {

using BulkCommandsUiTest = EditorTest;

void AnswerSize(const QString& width, const QString& height, std::vector<QString>* offered = nullptr) {
  WhenModal<TFrmMapSize>([=](TFrmMapSize& dialog) {
    EXPECT_EQ(dialog.focusWidget(), dialog.EdWidth);
    if (offered != nullptr) {
      offered->push_back(dialog.EdWidth->text());
      offered->push_back(dialog.EdHeight->text());
    }
    dialog.EdWidth->setText(width);
    dialog.EdHeight->setText(height);
    dialog.BitBtn1->click();
  });
}

void AnswerShift(const QString& dx, const QString& dy) {
  WhenModal<TFrmScrollMap>([=](TFrmScrollMap& dialog) {
    EXPECT_TRUE(dialog.EdX->text().isEmpty());
    EXPECT_TRUE(dialog.EdY->text().isEmpty());
    dialog.EdX->setText(dx);
    dialog.EdY->setText(dy);
    dialog.Button1->click();
  });
}

TEST_F(BulkCommandsUiTest, SizeDialogLimitsWhatIsTyped) {
  Start();
  TFrmMapSize& dialog = App().FrmMapSize();
  EXPECT_EQ(dialog.windowTitle(), "Map Size (999x999)");
  EXPECT_EQ(dialog.BitBtn1->text(), "Go/Save/Done");
  struct Case {
    const char* typed;
    std::int32_t size;
  };
  const std::vector<Case> table = {{"20", 20}, {"5000", 999}, {"999", 999}, {"-3", 1},
                                   {"0", 0},   {"abc", 1},    {"", 1},      {"2147483648", 1}};
  for (const Case& c : table) {
    AnswerSize(c.typed, c.typed);
    ASSERT_TRUE(dialog.Run());
    EXPECT_EQ(dialog.MapWidth(), c.size) << c.typed;
    EXPECT_EQ(dialog.MapHeight(), c.size) << c.typed;
  }
  WhenModal<TFrmMapSize>([](TFrmMapSize& d) { d.BitBtn2->click(); });
  EXPECT_FALSE(dialog.Run());
}

TEST_F(BulkCommandsUiTest, ResizeRoundTripRestoresTheHiddenCells) {
  Start();
  Doc().MapGrid.At(150, 150).MiddleImage = 3;
  std::vector<QString> offered;
  AnswerSize("100", "100", &offered);
  Main().Resize1Click();
  EXPECT_EQ(Doc().MapWidth, 100);
  EXPECT_EQ(Main().MapPaintArea->size(), QSize(1921, 1281));
  EXPECT_TRUE(Doc().Modified());
  AnswerSize("200", "200", &offered);
  Main().Resize1Click();
  EXPECT_EQ(Doc().MapWidth, 200);
  EXPECT_EQ(Main().MapPaintArea->size(), QSize(3841, 2561));
  EXPECT_EQ(Doc().MapGrid.At(150, 150).MiddleImage, 3);
  EXPECT_EQ(offered, std::vector<QString>({"20", "20", "20", "20"}));

  // Cancel changes nothing; 0 x 0 leaves a one-pixel paint area.
  Doc().SetModified(false);
  WhenModal<TFrmMapSize>([](TFrmMapSize& d) { d.BitBtn2->click(); });
  Main().Resize1Click();
  EXPECT_FALSE(Doc().Modified());
  AnswerSize("0", "0");
  Main().Resize1Click();
  EXPECT_EQ(Main().MapPaintArea->size(), QSize(1, 1));
}

TEST_F(BulkCommandsUiTest, MapScrollShiftsTheContentAndCanBeUndone) {
  Start();
  TFrmScrollMap& dialog = App().FrmScrollMap();
  EXPECT_EQ(dialog.windowTitle(), "Edit Map X,Y");
  EXPECT_EQ(dialog.Button1->text(), "Save");
  Doc().MapGrid.At(0, 10).FrontImage = 6;
  Doc().MapGrid.At(0, 10).ObjectLibrary = 1;
  AnswerShift("3", "-5");
  Main().MapScroll1Click();
  EXPECT_EQ(Doc().MapGrid.At(0, 10).FrontImage, 0);
  EXPECT_EQ(Doc().MapGrid.At(3, 5).FrontImage, 6);
  EXPECT_EQ(Doc().MapGrid.At(3, 5).ObjectLibrary, 1);
  EXPECT_TRUE(Doc().Modified());

  PressKey(Main().MapPaintArea, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Doc().MapGrid.At(0, 10).FrontImage, 6);
  EXPECT_EQ(Doc().MapGrid.At(3, 5).FrontImage, 0);
}

TEST_F(BulkCommandsUiTest, MapScrollWithEmptyBoxesKeepsTheMap) {
  Start();
  Doc().MapGrid.At(7, 7).MiddleImage = 2;
  AnswerShift("", "");
  Main().MapScroll1Click();
  EXPECT_EQ(Doc().MapGrid.At(7, 7).MiddleImage, 2);
}

TEST_F(BulkCommandsUiTest, CellMoveWindowMovesAndRemovesObjects) {
  Start();
  TFrmMoveObj& window = App().FrmMoveObj();
  Doc().MapGrid.At(5, 5).FrontImage = 13;  // image index 12
  Doc().MapGrid.At(8, 1).FrontImage = 13 | FrontMark;
  window.Edit1->setText("stale");
  Main().CellMove1->trigger();
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window.Edit1->text().isEmpty());

  // Out-of-range rows do nothing.
  for (const char* rows : {"10", "-1"}) {
    window.Edit1->setText("12");
    window.Edit3->setText(rows);
    window.Button1->click();
    EXPECT_EQ(Doc().MapGrid.At(5, 5).FrontImage, 13) << rows;
    EXPECT_FALSE(Doc().Modified()) << rows;
  }

  window.Edit3->setText("2");
  window.Button1->click();
  EXPECT_EQ(Doc().MapGrid.At(5, 5).FrontImage & 0x7FFF, 0);
  EXPECT_EQ(Doc().MapGrid.At(5, 7).FrontImage & 0x7FFF, 13);
  EXPECT_EQ(Doc().MapGrid.At(8, 1).FrontImage, FrontMark) << "the mark stays where it was";
  EXPECT_EQ(Doc().MapGrid.At(8, 3).FrontImage & 0x7FFF, 13);
  EXPECT_TRUE(Doc().Modified());

  Doc().SetModified(false);
  window.Button2->click();  // empty box: nothing
  EXPECT_FALSE(Doc().Modified());
  window.Edit4->setText("12");
  window.Button2->click();
  EXPECT_EQ(Doc().MapGrid.At(5, 7).FrontImage & 0x7FFF, 0);
  EXPECT_EQ(Doc().MapGrid.At(8, 3).FrontImage & 0x7FFF, 0);
  EXPECT_TRUE(Doc().Modified());

  PressKey(Main().MapPaintArea, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Doc().MapGrid.At(5, 7).FrontImage & 0x7FFF, 13);
}

}  // namespace
}  // namespace tarnwick::testing
