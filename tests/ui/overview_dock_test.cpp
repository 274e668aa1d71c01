#include <cmath>
#include <cstdlib>
#include <vector>

#include <QAction>
#include <QScrollBar>

#include "core/render/overview_export.h"
#include "core/render/overview_picture.h"
#include "editor_fixture.h"
#include "support/library_fixture.h"
#include "ui/overview/overview_dock.h"
#include "ui/overview/overview_map.h"

namespace tarnwick::testing {
namespace {

class OverviewDockTest : public EditorTest {
 protected:
  // Objects here and there, so that the cells a press changes lie under others' pictures.
  void PlaceObjects() {
    MapEdit edit = Doc().BeginEdit("Objects");
    for (int x = 0; x < Doc().MapWidth(); ++x)
      for (int y = 0; y < Doc().MapHeight(); ++y)
        if ((x + 3 * y) % 7 == 0) edit.SetObject(x, y, 1 + (x + y) % 2);
  }

  OverviewDock& Dock() { return Main().Overview(); }
  OverviewMap& Map() { return Dock().Map(); }
  QScrollBar& Horizontal() { return *Main().View().horizontalScrollBar(); }
  QScrollBar& Vertical() { return *Main().View().verticalScrollBar(); }

  // The picture a fresh overview export of the map makes, reduced as the dock shows it.
  Surface FreshPicture() {
    return OverviewPicture::Reduce(RenderOverview(Doc().Map(), Session().Workspace().Libraries()), Dock().Picture().Reduction());
  }

  // The picture pixels that the dock's widget shows (the outline's frame left out) and that
  // differ from `expected`; -1 when the sizes differ.
  int PixelsShownOtherThan(const Surface& expected) {
    const QImage shown = Map().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = Map().PictureOrigin();
    const QRect outline = Map().Outline();
    const QRect inner = outline.adjusted(1, 1, -1, -1);
    if (shown.width() < origin.x() + expected.Width() || shown.height() < origin.y() + expected.Height()) return -1;
    int differing = 0;
    for (int y = 0; y < expected.Height(); ++y)
      for (int x = 0; x < expected.Width(); ++x) {
        if (outline.contains(x, y) && !inner.contains(x, y)) continue;
        differing += shown.pixel(origin.x() + x, origin.y() + y) != expected.Pixel(x, y) ? 1 : 0;
      }
    return differing;
  }

  void Click(QPoint picturePixel, QEvent::Type type = QEvent::MouseButtonPress) {
    const QPointF at(Map().PictureOrigin() + picturePixel);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, Map().mapToGlobal(at), button, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Map(), &event);
  }

  std::size_t PictureSize() {
    const Surface& picture = Dock().Picture().Picture();
    return static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height());
  }

  // The cell at the middle of the map view.
  QPointF ViewCentreCell() {
    const double zoom = Session().View().State().ZoomFactor;
    const QSize viewport = Main().View().viewport()->size();
    return {(Horizontal().value() + viewport.width() / 2.0) / (48 * zoom),
            (Vertical().value() + viewport.height() / 2.0) / (32 * zoom)};
  }
};

TEST_F(OverviewDockTest, IsADockShownAndHiddenFromTheViewMenu) {
  Start();
  EXPECT_EQ(Dock().objectName(), "OverviewDock");
  EXPECT_EQ(Dock().windowTitle(), "Overview");
  EXPECT_TRUE(Dock().isVisible());
  auto* item = MainNamed<QAction>("ViewOverview1");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "Overview");
  item->trigger();
  EXPECT_FALSE(Dock().isVisible());
  item->trigger();
  EXPECT_TRUE(Dock().isVisible());
}

// A click, then a drag, in the overview brings the cell under the pointer to the view's
// middle: the cell the pixel shows is found from the picture's proportions alone.
TEST_F(OverviewDockTest, AClickOrDragCentresTheViewOnTheCellUnderThePointer) {
  WriteUnevenLibraries();
  Start();
  const Surface& picture = Dock().Picture().Picture();
  ASSERT_GT(picture.Width(), 50);
  struct Case {
    double across;
    double down;
    QEvent::Type type;
  };
  const std::vector<Case> cases = {{0.5, 0.5, QEvent::MouseButtonPress},
                                   {0.3, 0.6, QEvent::MouseButtonPress},
                                   {0.7, 0.35, QEvent::MouseMove}};
  for (const Case& c : cases) {
    const QPoint pixel(static_cast<int>(c.across * picture.Width()), static_cast<int>(c.down * picture.Height()));
    Click(pixel, c.type);
    const double col = (pixel.x() + 0.5) / picture.Width() * Doc().MapWidth();
    const double row = (pixel.y() + 0.5) / picture.Height() * Doc().MapHeight();
    const QPointF centre = ViewCentreCell();
    // A pixel of the small picture covers a cell or so; the scroll position is a whole pixel.
    EXPECT_NEAR(centre.x(), col, 1.0) << c.across << ", " << c.down;
    EXPECT_NEAR(centre.y(), row, 1.0) << c.across << ", " << c.down;
  }
}

// After presses on the map, the overview's pixels on screen are those of a fresh overview
// drawing of the same map, though only the pressed cells were drawn again.
TEST_F(OverviewDockTest, AfterAPressTheOverviewShowsWhatAFreshDrawingShows) {
  WriteUnevenLibraries();
  Start();
  // Announced as changed cells, which the overview draws again by themselves.
  PlaceObjects();
  ASSERT_EQ(PixelsShownOtherThan(FreshPicture()), 0);
  Session().Tools().SetToolMode(ToolMode::Auto);
  for (const DrawMode draw : {DrawMode::BigTile, DrawMode::SmallTile}) {
    Session().Tools().SetDrawMode(draw);
    const std::vector<std::uint32_t> before(Dock().Picture().Picture().Data(),
                                            Dock().Picture().Picture().Data() + PictureSize());
    PressMouse({120, 90});
    const std::vector<std::uint32_t> after(Dock().Picture().Picture().Data(),
                                           Dock().Picture().Picture().Data() + PictureSize());
    EXPECT_NE(before, after) << "the press shows in the overview";
    ASSERT_TRUE(WaitUntil([&] { return PixelsShownOtherThan(FreshPicture()) == 0; }))
        << PixelsShownOtherThan(FreshPicture()) << " pixels differ";
  }
}

// A large map is drawn on another thread; presses made meanwhile show once it is done.
TEST_F(OverviewDockTest, ALargeMapDrawnMeanwhileStillShowsThePressesMadeMeanwhile) {
  WriteUnevenLibraries();
  Start();
  Doc().NewMap(700, 600);
  EXPECT_TRUE(Dock().Drawing());
  PlaceObjects();
  Session().Tools().SetToolMode(ToolMode::Auto);
  Session().Tools().SetDrawMode(DrawMode::BigTile);
  PressMouse({120, 90});
  ASSERT_TRUE(WaitUntil([&] { return !Dock().Drawing(); }, 60'000));
  EXPECT_EQ(PixelsShownOtherThan(FreshPicture()), 0);
}

// The outline is the view's visible part and moves when the view scrolls or zooms.
TEST_F(OverviewDockTest, TheOutlineFollowsTheView) {
  Start();
  const auto expectedOutline = [&] {
    const double scale = 0.125 / Session().View().State().ZoomFactor / Dock().Picture().Reduction();
    const QSize viewport = Main().View().viewport()->size();
    return QRectF(Horizontal().value() * scale, Vertical().value() * scale, viewport.width() * scale,
                  viewport.height() * scale);
  };
  const auto near = [](const QRect& shown, const QRectF& expected) {
    return std::abs(shown.left() - expected.left()) <= 1 && std::abs(shown.top() - expected.top()) <= 1 &&
           std::abs(shown.right() + 1 - expected.right()) <= 1 && std::abs(shown.bottom() + 1 - expected.bottom()) <= 1;
  };
  EXPECT_TRUE(near(Map().Outline(), expectedOutline()));
  const QRect atStart = Map().Outline();
  Horizontal().setValue(Horizontal().maximum() / 2);
  Vertical().setValue(Vertical().maximum() / 3);
  EXPECT_GT(Map().Outline().left(), atStart.left() + 10);
  EXPECT_GT(Map().Outline().top(), atStart.top() + 10);
  EXPECT_TRUE(near(Map().Outline(), expectedOutline()));
  Session().View().ZoomIn();
  EXPECT_LT(Map().Outline().width(), atStart.width());
  EXPECT_TRUE(near(Map().Outline(), expectedOutline()));
}

}  // namespace
}  // namespace tarnwick::testing
