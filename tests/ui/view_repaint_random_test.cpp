// The real view through random sequences of what a user does (zoom by the buttons, the keys and
// the wheel, scrolling, resizing the window, the View switches, edits, undo and redo): after
// each, the view shows the map as a full repaint from nothing shows it, and no place of the
// map's extent shows the window's background.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <QAction>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include "editor_fixture.h"
#include "support/visible_layers.h"

namespace tarnwick::testing {
namespace {

class ViewRepaintRandomTest : public EditorTest {
 protected:
  static constexpr int MapWidth = 90;
  static constexpr int MapHeight = 70;

  void SetUp() override {
    WriteVisibleLayerLibraries(Dir("."));
    MapValue cells;
    {
      MapSetup map(cells);
      FillVisibleLayers(map, MapWidth, MapHeight);
      // Every big tile covers its 2 x 2 cells: with big tiles shown, no place of the map is
      // without a picture, so a place left undrawn shows.
      for (int x = 0; x < MapWidth + 2; x += 2)
        for (int y = 0; y < MapHeight + 2; y += 2) map(x, y).BackImage = static_cast<std::uint16_t>(1 + (x + y) / 2 % 2);
    }
    ASSERT_TRUE(WriteMapFile(cells, Dir("layers.map")));
    Start(QDir("layers.map"));
    Main().resize(900, 640);
    Settle();
  }

  MapView& View() { return Main().View(); }

  // Events delivered and every pending paint done, as the window system would.
  void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  // What the viewport shows, against a full repaint from nothing.
  ::testing::AssertionResult ShowsTheMapAsItIs(const std::string& after) {
    const QImage shown = View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = Paint().RenderedAfresh(MapPaint::MapBackground(Paint()));
    // Drawn over a colour no picture has, the places no picture covers show.
    const QImage undrawn = Paint().RenderedAfresh(QColor(255, 0, 255));
    const QPoint paintAt = Paint().pos();  // the paint area's place in the viewport
    const QRect visible = QRect(-paintAt, View().viewport()->size()).intersected(QRect(QPoint(0, 0), Paint().size()));
    if (fresh.size() != visible.size()) return ::testing::AssertionFailure() << after << ": the fresh repaint's size";
    const QRgb window = View().viewport()->palette().color(QPalette::Window).rgb();
    const double zoom = Session().View().State().ZoomFactor;
    const QRect cells(0, 0, static_cast<int>(MapPixel(std::int64_t{MapWidth} * CellWidth, zoom)),
                      static_cast<int>(MapPixel(std::int64_t{MapHeight} * CellHeight, zoom)));
    for (int y = 0; y < visible.height(); ++y) {
      for (int x = 0; x < visible.width(); ++x) {
        const QRgb pixel = shown.pixel(visible.x() + paintAt.x() + x, visible.y() + paintAt.y() + y);
        const QRgb expected = fresh.pixel(x, y);
        if (pixel != expected)
          return ::testing::AssertionFailure() << after << ": paint-area pixel " << visible.x() + x << ","
                                               << visible.y() + y << " differs from a full repaint (zoom "
                                               << zoom << ")";
        if (Session().View().State().ShowBackgroundTiles && cells.contains(visible.x() + x, visible.y() + y) &&
            undrawn.pixel(x, y) == qRgb(255, 0, 255))
          return ::testing::AssertionFailure() << after << ": no picture drawn at paint-area pixel " << visible.x() + x
                                               << "," << visible.y() + y << " (zoom " << zoom << ")";
        // Labels and stars are written on the button face, which may be the window's colour;
        // nothing else is.
        const bool text = Session().View().State().ShowAttributes || Session().View().State().ZoomFactor >= 0.9;
        if ((pixel | 0xFF000000u) == (window | 0xFF000000u) && !text)
          return ::testing::AssertionFailure() << after << ": the window's background shows at paint-area pixel "
                                               << visible.x() + x << "," << visible.y() + y;
      }
    }
    return ::testing::AssertionSuccess();
  }

  void Wheel(QPoint at, int delta) {
    QWheelEvent event(QPointF(at), QPointF(View().viewport()->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View().viewport(), &event);
  }
};

TEST_F(ViewRepaintRandomTest, EverySequenceShowsWhatAFullRepaintShows) {
  const char* const switches[] = {"ShowBackgroundTile1", "ShowMiddleTile1", "ShowObject1", "ShowAttribMarks1",
                                  "MiddleTransparent1"};
  struct Tool {
    ToolMode mode;
    DrawMode draw;
  };
  const Tool tools[] = {{ToolMode::Auto, DrawMode::SmallTile}, {ToolMode::Normal, DrawMode::SmallTile},
                        {ToolMode::Eraser, DrawMode::BigTile},  {ToolMode::Normal, DrawMode::BigTile},
                        {ToolMode::Normal, DrawMode::Object}};
  ASSERT_TRUE(ShowsTheMapAsItIs("the start"));
  for (const unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 random(seed);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 60; ++step) {
      std::string what;
      const QPoint inside(below(std::max(1, View().viewport()->width())), below(std::max(1, View().viewport()->height())));
      switch (below(9)) {
        case 0:
          what = "a zoom button";
          MainNamed<QToolButton>(below(2) == 0 ? "ZoomIn" : "ZoomOut")->click();
          break;
        case 1:
          what = "a zoom key";
          TypeKey(&View(), below(2) == 0 ? Qt::Key_Minus : Qt::Key_Plus, Qt::ControlModifier);
          break;
        case 2:
          what = "the wheel";
          Wheel(inside, below(2) == 0 ? 120 : -120);
          break;
        case 3:
          what = "a scroll";
          View().horizontalScrollBar()->setValue(below(View().horizontalScrollBar()->maximum() + 1));
          View().verticalScrollBar()->setValue(below(View().verticalScrollBar()->maximum() + 1));
          break;
        case 4:
          what = "a resize";
          Main().resize(600 + below(700), 420 + below(400));
          break;
        case 5:
          what = "a View switch";
          MainNamed<QAction>(switches[below(5)])->trigger();
          break;
        case 6:
        case 7: {
          what = "an edit";
          const Tool& tool = tools[below(5)];
          Session().Tools().SetToolMode(tool.mode);
          Session().Tools().SetDrawMode(tool.draw);
          PressMouse(Paint().mapFrom(View().viewport(), inside));
          break;
        }
        default:
          what = below(2) == 0 ? "undo" : "redo";
          MainNamed<QAction>(what == "undo" ? "Undo1" : "Redo1")->trigger();
          break;
      }
      Settle();
      ASSERT_TRUE(ShowsTheMapAsItIs(what + " (seed " + std::to_string(seed) + ", step " + std::to_string(step) + ")"));
    }
  }
}

}  // namespace
}  // namespace tarnwick::testing
