// The selection tool on screen: drag-selecting with Shift and Ctrl, the floating paste that
// follows the pointer and is put down at each click, moving by a drag and by the arrow keys, the
// paste layers, and what the clipboard may hold. The screen shows the map as it is after every
// edit, and the outline and the stamp drawn over it leave no trail where they were.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest/QTest>

#include "core/regions/clip_formats.h"
#include "core/regions/region_edits.h"
#include "core/render/picture_extent.h"
#include "editor_fixture.h"
#include "support/visible_layers.h"
#include "ui/models/region_model.h"
#include "ui/overview/overview_dock.h"
#include "ui/regions/region_overlay.h"
#include "ui/regions/region_tool.h"

namespace tarnwick::testing {
namespace {

constexpr int MapWidth = 80;
constexpr int MapHeight = 60;

class RegionsUiTest : public EditorTest {
 protected:
  // Every layer in the map's top-left 30 x 24 cells; the rest is empty, where pastes show.
  void StartWithMap() {
    WriteVisibleLayerLibraries(Dir("."));
    MapDocument doc;
    {
      MapSetup map(doc);
      FillVisibleLayers(map, 30, 24);
      map.Size(MapWidth, MapHeight);
    }
    ASSERT_TRUE(WriteMapFile(doc.Map(), Dir("layers.map")));
    Start(QDir("layers.map"));
    ASSERT_TRUE(WaitUntil([&] { return Doc().MapWidth() == MapWidth; }));
    // The whole map in sight at 100:20.
    Main().Overview().hide();
    Main().resize(900, 640);
    Session().View().ZoomOut();
    Settle();
    ASSERT_TRUE(Paint().VisibleRect().contains(Centre(MapWidth - 1, MapHeight - 1)));
  }

  RegionModel& Regions() { return Session().Regions(); }
  QAction* Action(const char* name) { return MainNamed<QAction>(name); }
  QString SizeLabel() { return Named<QLabel>(*Main().statusBar(), "StatusSelection")->text(); }

  // The middle of a cell on the paint area at the current zoom.
  QPoint Centre(int col, int row) const {
    const double zoom = const_cast<RegionsUiTest*>(this)->Session().View().State().ZoomFactor;
    return {static_cast<int>((col + 0.5) * CellWidth * zoom), static_cast<int>((row + 0.5) * CellHeight * zoom)};
  }
  void Release(QPoint at, Qt::KeyboardModifiers keys = {}) {
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(at), Paint().mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::NoButton, keys);
    QApplication::sendEvent(&Paint(), &event);
  }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
    PressMouse(from, Qt::LeftButton, keys);
    MoveMouse(to, Qt::LeftButton, keys);
    Release(to, keys);
  }
  void Click(QPoint at) {
    PressMouse(at);
    Release(at);
  }
  // A key of the map's own, while it has the focus.
  void MapKey(Qt::Key key, Qt::KeyboardModifiers keys = {}) {
    QApplication::setActiveWindow(&Main());
    Main().View().setFocus();
    QTest::keyClick(&Main().View(), key, keys);
  }
  void WindowKey(Qt::Key key, Qt::KeyboardModifiers keys = {}) { TypeKey(&Main(), key, keys); }

  // Posted paints done, as the window system would.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  // The pixels strictly inside the cells, clear of the outline along their edges.
  QRect Inside(const CellRect& cells) {
    const double zoom = Session().View().State().ZoomFactor;
    const auto x = [zoom](std::int64_t col) { return static_cast<int>(MapPixel(col * CellWidth, zoom)); };
    const auto y = [zoom](std::int64_t row) { return static_cast<int>(MapPixel(row * CellHeight, zoom)); };
    return QRect(QPoint(x(cells.Left) + 2, y(cells.Top) + 2), QPoint(x(cells.Right) - 2, y(cells.Bottom) - 2));
  }

  // What the screen shows of paint-area pixels `area` (the part in sight), from the window's own
  // pixels: what the paints so far left there, not a paint made afresh.
  QImage OnScreen(QRect area) {
    Settle();
    area = area.intersected(Paint().VisibleRect());
    const QPoint at = Paint().mapTo(&Main(), area.topLeft());
    return Main().screen()->grabWindow(Main().winId(), at.x(), at.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  // The map's own pixels there, as a full repaint draws them.
  QImage MapPixels(QRect area) {
    area = area.intersected(Paint().VisibleRect());
    return Paint().BackingImage().copy(area.translated(-Paint().BackingOrigin())).convertToFormat(QImage::Format_RGB32);
  }
  static int Differing(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
  }
  // The map as it is: what the view keeps equals a full repaint from nothing.
  ::testing::AssertionResult MapAsItIs() {
    if (Paint().BackingImage() == Paint().RenderedAfresh(MapPaint::MapBackground(Paint())))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the view's pixels differ from a full repaint";
  }
  // The cell the cursor's own preview frames, which is drawn over the map too.
  QRect CursorPreview() {
    const ViewState& view = Session().View().State();
    if (!view.PreviewShown) return {};
    return Inside({view.PreviewCol, view.PreviewRow, view.PreviewCol + 1, view.PreviewRow + 1}).adjusted(-3, -3, 3, 3);
  }
  // Nothing but the map (and the cursor's preview) shows there.
  ::testing::AssertionResult ShowsOnlyTheMap(const QRect& wanted) {
    const QRect area = wanted.intersected(Paint().VisibleRect());
    if (area.isEmpty()) return ::testing::AssertionFailure() << "out of sight";
    const QImage shown = OnScreen(area);
    const QImage map = MapPixels(area);
    const QRect preview = CursorPreview();
    int differing = 0;
    for (int y = 0; y < map.height(); ++y)
      for (int x = 0; x < map.width(); ++x)
        differing += shown.pixel(x, y) != map.pixel(x, y) && !preview.contains(area.x() + x, area.y() + y);
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels of " << area.width() << " x " << area.height()
                                         << " show something over the map";
  }

  std::vector<MapCell> Cells(const CellRect& rect) {
    std::vector<MapCell> cells;
    for (int x = rect.Left; x < rect.Right; ++x)
      for (int y = rect.Top; y < rect.Bottom; ++y) cells.push_back(Doc().MapGrid().At(x, y));
    return cells;
  }
  static bool SameCells(const std::vector<MapCell>& a, const std::vector<MapCell>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(MapCell)) == 0;
  }
  // What the copy of those cells puts down: their bytes, the trailer as the map keeps it.
  static std::vector<MapCell> AsPutDown(std::vector<MapCell> cells, const std::vector<MapCell>& under) {
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i].Trailer = under[i].Trailer;
    return cells;
  }
  const std::string& NewestStep() { return Doc().History().Step(Doc().History().Current() - 1).Name(); }
};

TEST_F(RegionsUiTest, ADragSelectsOnTheEvenGridShiftAddsCtrlTakesOutAndTheOutlineIsDrawnOverTheMap) {
  StartWithMap();
  WindowKey(Qt::Key_S);
  ASSERT_EQ(Session().Tools().State().Tool, ToolMode::Select);
  EXPECT_TRUE(MainNamed<QToolButton>("SpeedButtonSelect")->isChecked());
  EXPECT_TRUE(Action("Select1")->isChecked());
  EXPECT_FALSE(Action("Copy1")->isEnabled()) << "nothing selected";

  struct Step {
    const char* name;
    QPoint from, to;
    Qt::KeyboardModifiers keys;
    std::vector<CellRect> rects;
    const char* size;
  };
  const Step steps[] = {
      {"a drag", Centre(3, 3), Centre(8, 6), {}, {{2, 2, 10, 8}}, "Selection 8 x 6"},
      {"Shift adds", Centre(12, 2), Centre(13, 3), Qt::ShiftModifier, {{2, 2, 10, 8}, {12, 2, 14, 4}},
       "Selection 12 x 6, 52 cells"},
      {"Ctrl takes out", Centre(4, 4), Centre(5, 5), Qt::ControlModifier,
       {{2, 2, 10, 4}, {2, 6, 10, 8}, {2, 4, 4, 6}, {6, 4, 10, 6}, {12, 2, 14, 4}}, "Selection 12 x 6, 48 cells"},
  };
  for (const Step& step : steps) {
    PressMouse(step.from, Qt::LeftButton, step.keys);
    MoveMouse(step.to, Qt::LeftButton, step.keys);
    EXPECT_EQ(Regions().Selection().Rects(), step.rects) << step.name << ": shown while dragging";
    Release(step.to, step.keys);
    EXPECT_EQ(Regions().Selection().Rects(), step.rects) << step.name;
    EXPECT_EQ(SizeLabel(), QString::fromLatin1(step.size)) << step.name;
  }
  EXPECT_TRUE(Action("Copy1")->isEnabled());
  EXPECT_EQ(Doc().History().Count(), 0u) << "selecting changes no cell";

  // Drawn over the map, along the cells' edges, not into the map's pixels.
  const QRect outline = App().Regions().Overlay().SelectionArea();
  ASSERT_FALSE(outline.isEmpty());
  EXPECT_GT(Differing(OnScreen(outline), MapPixels(outline)), 100);
  EXPECT_TRUE(ShowsOnlyTheMap(Inside({6, 2, 10, 4}))) << "inside the outline";
  EXPECT_TRUE(MapAsItIs());

  // It follows the zoom, and goes without a trail.
  Session().View().ZoomIn();
  Main().View().horizontalScrollBar()->setValue(0);
  Main().View().verticalScrollBar()->setValue(0);
  Settle();
  const QRect zoomed = App().Regions().Overlay().SelectionArea();
  EXPECT_EQ(zoomed.left(), Inside({2, 2, 4, 4}).left() - 3);
  EXPECT_EQ(zoomed.right(), Inside({12, 2, 14, 4}).right() + 3);
  EXPECT_GT(Differing(OnScreen(zoomed), MapPixels(zoomed)), 100);
  MapKey(Qt::Key_Escape);
  EXPECT_TRUE(Regions().Selection().Empty());
  EXPECT_EQ(SizeLabel(), QString());
  EXPECT_TRUE(ShowsOnlyTheMap(zoomed));
  Action("SelectAll1")->trigger();
  EXPECT_EQ(Regions().Selection().Rects(), (std::vector<CellRect>{{0, 0, MapWidth, MapHeight}}));
  WindowKey(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Regions().Selection().Empty()) << "Ctrl+Shift+A";
  // A resize keeps the selection on the same cells; another map ends it.
  Action("SelectAll1")->trigger();
  ASSERT_TRUE(Doc().Resize(MapWidth + 10, MapHeight + 10));
  EXPECT_EQ(Regions().Selection().Rects(), (std::vector<CellRect>{{0, 0, MapWidth, MapHeight}}));
  Doc().NewMap(20, 20);
  EXPECT_TRUE(Regions().Selection().Empty());
}

TEST_F(RegionsUiTest, APasteFloatsUnderThePointerAndEveryClickPutsItDownAsAStepUntilEsc) {
  StartWithMap();
  WindowKey(Qt::Key_S);
  // The tall object standing on (5, 5) reaches above the piece's top row.
  Drag(Centre(2, 4), Centre(9, 9));
  const std::vector<MapCell> copied = Cells({2, 4, 10, 10});
  WindowKey(Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(ClipMimeType.data())));

  MoveMouse(Centre(41, 31));
  WindowKey(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(Regions().Pasting());
  EXPECT_EQ(Regions().FloatingCol(), 40) << "snapped to even";
  EXPECT_EQ(Regions().FloatingRow(), 30);
  EXPECT_EQ(SizeLabel(), "Pasting 8 x 6: click to put down, Esc to stop");
  const QRect first = App().Regions().Overlay().PieceArea();
  ASSERT_FALSE(first.isEmpty());
  EXPECT_GT(Differing(OnScreen(first), MapPixels(first)), first.width() * first.height() / 4)
      << "the stamp shows the pictures";

  // Following the pointer, it leaves nothing where it was.
  MoveMouse(Centre(56, 44));
  EXPECT_EQ(Regions().FloatingCol(), 56);
  const QRect second = App().Regions().Overlay().PieceArea();
  ASSERT_FALSE(second.intersects(first));
  EXPECT_TRUE(ShowsOnlyTheMap(first));
  EXPECT_GT(Differing(OnScreen(second), MapPixels(second)), 0);

  // The pictures reach above the piece's cells, and go with it. Moved through the model alone,
  // for the cursor's preview paints the whole view again at every move of the pointer.
  const QRect aboveCells(second.topLeft(), QPoint(second.right(), Inside({56, 44, 64, 50}).top() - 4));
  ASSERT_GT(aboveCells.height(), 4);
  EXPECT_GT(Differing(OnScreen(aboveCells), MapPixels(aboveCells)), 0) << "objects reach up";
  Regions().PointerAt(70, 10);
  EXPECT_TRUE(ShowsOnlyTheMap(second));
  EXPECT_GT(Differing(OnScreen(App().Regions().Overlay().PieceArea()), MapPixels(App().Regions().Overlay().PieceArea())), 0);

  struct PutDown {
    QPoint at;
    CellRect cells;
  };
  const PutDown putDowns[] = {{Centre(57, 45), {56, 44, 64, 50}}, {Centre(33, 5), {32, 4, 40, 10}}};
  for (const PutDown& put : putDowns) {
    const std::vector<MapCell> under = Cells(put.cells);
    Click(put.at);
    EXPECT_TRUE(SameCells(Cells(put.cells), AsPutDown(copied, under))) << put.cells.Left << ", " << put.cells.Top;
    EXPECT_EQ(NewestStep(), PasteStepName);
    EXPECT_TRUE(MapAsItIs());
  }
  EXPECT_EQ(Doc().History().Count(), 2u);
  EXPECT_TRUE(Regions().Pasting()) << "until Esc";

  const QRect last = App().Regions().Overlay().PieceArea();
  MapKey(Qt::Key_Escape);
  EXPECT_FALSE(Regions().Pasting());
  EXPECT_FALSE(Regions().Selection().Empty()) << "Esc ends the paste first";
  EXPECT_TRUE(ShowsOnlyTheMap(last));
  Click(Centre(70, 50));
  EXPECT_EQ(Doc().History().Count(), 2u) << "a click no longer puts it down";

  // A piece past the map's edge is put down as far as the map goes.
  WindowKey(Qt::Key_V, Qt::ControlModifier);
  MoveMouse(Centre(76, 57));
  Click(Centre(76, 57));
  EXPECT_EQ(Doc().History().Count(), 3u);
  std::vector<MapCell> corner;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) corner.push_back(copied[static_cast<std::size_t>(i * 6 + j)]);
  EXPECT_TRUE(SameCells(Cells({76, 56, 80, 60}), AsPutDown(corner, Cells({76, 56, 80, 60}))));
  EXPECT_EQ(Doc().MapGrid().At(80, 56).BackImage, 0) << "nothing beyond the map";
  EXPECT_TRUE(MapAsItIs());
}

TEST_F(RegionsUiTest, DraggingInsideTheSelectionMovesItsContentInOneStepAndTheArrowsMoveItByABlock) {
  StartWithMap();
  WindowKey(Qt::Key_S);
  Drag(Centre(2, 2), Centre(9, 7));
  const std::vector<MapCell> held = Cells({2, 2, 10, 8});

  PressMouse(Centre(4, 4));
  MoveMouse(Centre(8, 5), Qt::LeftButton);
  EXPECT_TRUE(Regions().Floating()) << "what moves floats with the pointer";
  EXPECT_EQ(Regions().FloatingCol(), 6);
  EXPECT_EQ(Regions().Selection().Rects(), (std::vector<CellRect>{{6, 2, 14, 8}}));
  EXPECT_EQ(Doc().History().Count(), 0u) << "nothing moves before the release";
  const QRect floating = App().Regions().Overlay().PieceArea();
  // It shows what the move will write: with marks alone, far fewer pixels than every layer.
  const int everyLayer = Differing(OnScreen(floating), MapPixels(floating));
  Regions().SetLayers(*ParseCellLayerSet("marks"));
  EXPECT_LT(Differing(OnScreen(floating), MapPixels(floating)), everyLayer / 2);
  Regions().SetLayers(CellLayerSet::All());
  Release(Centre(8, 5));
  EXPECT_FALSE(Regions().Floating());
  ASSERT_EQ(Doc().History().Count(), 1u);
  EXPECT_EQ(NewestStep(), MoveStepName);
  EXPECT_TRUE(SameCells(Cells({6, 2, 14, 8}), AsPutDown(held, Cells({6, 2, 14, 8}))));
  EXPECT_EQ(Doc().MapGrid().At(2, 2).BackImage, 0) << "emptied where it was";
  EXPECT_EQ(Regions().Selection().Rects(), (std::vector<CellRect>{{6, 2, 14, 8}}));
  EXPECT_TRUE(MapAsItIs());
  ASSERT_TRUE(floating.contains(Inside({6, 2, 14, 8})));
  MoveMouse(Centre(70, 50));  // the cursor's preview elsewhere
  EXPECT_TRUE(ShowsOnlyTheMap(Inside({6, 2, 14, 8}))) << "the floating piece is gone";

  MapKey(Qt::Key_Right);
  MapKey(Qt::Key_Down);
  EXPECT_EQ(Doc().History().Count(), 3u);
  EXPECT_EQ(Regions().Selection().Rects(), (std::vector<CellRect>{{8, 4, 16, 10}}));
  EXPECT_TRUE(SameCells(Cells({8, 4, 16, 10}), AsPutDown(held, Cells({8, 4, 16, 10}))));
  EXPECT_TRUE(MapAsItIs());

  // Each move is undone whole.
  Action("Undo1")->trigger();
  Action("Undo1")->trigger();
  EXPECT_TRUE(SameCells(Cells({6, 2, 14, 8}), AsPutDown(held, Cells({6, 2, 14, 8}))));
  Action("Undo1")->trigger();
  EXPECT_TRUE(SameCells(Cells({2, 2, 10, 8}), AsPutDown(held, Cells({2, 2, 10, 8}))));
  EXPECT_TRUE(MapAsItIs());

  // With another tool the arrows scroll the map as before.
  Session().Tools().SetToolMode(ToolMode::Normal);
  MapKey(Qt::Key_Right);
  EXPECT_EQ(Doc().History().Count(), 3u);
}

TEST_F(RegionsUiTest, ThePasteLayersChooseWhatAPutDownWritesAndWhatCutAndDeleteEmpty) {
  StartWithMap();
  WindowKey(Qt::Key_S);
  Drag(Centre(2, 2), Centre(5, 5));
  const std::vector<MapCell> held = Cells({2, 2, 6, 6});
  for (const char* item : {"PasteTiles1", "PasteSmallTiles1", "PasteMarks1", "PasteAnimation1", "PasteDoors1"})
    Action(item)->trigger();
  EXPECT_EQ(Regions().Layers(), *ParseCellLayerSet("objects,lights"));
  EXPECT_FALSE(Action("PasteTiles1")->isChecked());
  EXPECT_TRUE(Action("PasteObjects1")->isChecked());

  WindowKey(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(NewestStep(), CutStepName);
  for (int x = 2; x < 6; ++x)
    for (int y = 2; y < 6; ++y) {
      const MapCell& cell = Doc().MapGrid().At(x, y);
      EXPECT_EQ(ObjectNumberOf(cell) == -1 || (cell.FrontImage & ImageMask) == 0, true) << x << ", " << y;
      EXPECT_EQ(cell.Light, 0);
      EXPECT_EQ(cell.BackImage, held[static_cast<std::size_t>((x - 2) * 4 + y - 2)].BackImage) << "tiles stay";
    }
  // The cut took the cells whole: a put-down of every layer gives them back.
  Action("PasteTiles1")->trigger();
  for (const char* item : {"PasteSmallTiles1", "PasteMarks1", "PasteAnimation1", "PasteDoors1"}) Action(item)->trigger();
  EXPECT_EQ(Regions().Layers(), CellLayerSet::All());
  WindowKey(Qt::Key_V, Qt::ControlModifier);
  MoveMouse(Centre(2, 2));
  Click(Centre(2, 2));
  EXPECT_TRUE(SameCells(Cells({2, 2, 6, 6}), held));

  // Delete empties the chosen layers of the selection on the map.
  MapKey(Qt::Key_Escape);
  Action("PasteLights1")->trigger();
  MapKey(Qt::Key_Delete);
  EXPECT_EQ(NewestStep(), DeleteStepName);
  EXPECT_EQ(Doc().MapGrid().At(2, 2).BackImage, 0);
  EXPECT_EQ(Doc().MapGrid().At(3, 3).Light, held[5].Light) << "lights not chosen";
  EXPECT_TRUE(MapAsItIs());
}

TEST_F(RegionsUiTest, WhatIsNotAPieceOfAMapIsRefusedWithAMessageAndChangesNothing) {
  StartWithMap();
  CellClip tooWide(1000, 1);
  tooWide.Put(0, 0, MapCell{});
  struct Case {
    const char* name;
    std::function<QMimeData*()> data;
    const char* reason;
  };
  const Case cases[] = {
      {"nothing", [] { return new QMimeData; }, "no cells and no text"},
      {"words", [] {
         auto* data = new QMimeData;
         data->setText(QStringLiteral("a shopping list"));
         return data;
       }, "not a piece of a map"},
      {"JSON of another form", [] {
         auto* data = new QMimeData;
         data->setText(QStringLiteral("{\"format\":\"someone-else\",\"version\":1}"));
         return data;
       }, "not a piece of a map"},
      {"larger than a map", [&] {
         auto* data = new QMimeData;
         data->setText(QString::fromStdString(EncodeClipJson(tooWide)));
         return data;
       }, "larger than a whole map"},
      {"another program's bytes under the type", [] {
         auto* data = new QMimeData;
         data->setData(QString::fromLatin1(ClipMimeType.data()), QByteArray("PNG\x1a not cells"));
         return data;
       }, "another program"},
  };
  for (const Case& c : cases) {
    QGuiApplication::clipboard()->setMimeData(c.data());
    const std::size_t warnings = prompter.warnings.size();
    WindowKey(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(prompter.warnings.size(), warnings + 1) << c.name;
    EXPECT_TRUE(prompter.warnings.back().startsWith("Nothing was pasted")) << c.name;
    EXPECT_TRUE(prompter.warnings.back().contains(QString::fromLatin1(c.reason))) << c.name << ": "
                                                                                   << prompter.warnings.back().toStdString();
    EXPECT_FALSE(Regions().Pasting()) << c.name;
    EXPECT_NE(Session().Tools().State().Tool, ToolMode::Select) << c.name << ": the tool stays";
  }
  EXPECT_EQ(Doc().History().Count(), 0u);

  // JSON of the form, as a person or another editor wrote it, pastes, objects of libraries this
  // workspace lacks included: they are drawn as missing, as on opening such a map.
  CellClip written(2, 2);
  MapCell cell{};
  cell.FrontImage = 3;
  cell.ObjectLibrary = 9;
  cell.Light = 4;
  written.Put(1, 1, cell);
  QGuiApplication::clipboard()->setText(QString::fromStdString(EncodeClipJson(written)));
  WindowKey(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(Regions().Pasting());
  EXPECT_TRUE(Regions().FloatingPiece() == written);
  MoveMouse(Centre(40, 40));
  Click(Centre(40, 40));
  EXPECT_EQ(Doc().MapGrid().At(41, 41).ObjectLibrary, 9);
  EXPECT_EQ(Doc().MapGrid().At(41, 41).Light, 4);
  EXPECT_TRUE(MapAsItIs());
}

TEST_F(RegionsUiTest, ACopyOffersBothFormsAndItsTextReadsBackAsTheSameCells) {
  StartWithMap();
  WindowKey(Qt::Key_S);
  Drag(Centre(6, 6), Centre(11, 9));
  WindowKey(Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const CellClip copied = Regions().Copy();
  CellClip fromText;
  const QByteArray text = data->text().toUtf8();
  ASSERT_TRUE(DecodeClipJson(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), fromText));
  EXPECT_TRUE(fromText == copied);
  CellClip fromBytes;
  const QByteArray bytes = data->data(QString::fromLatin1(ClipMimeType.data()));
  ASSERT_TRUE(DecodeClipBinary(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), fromBytes));
  EXPECT_TRUE(fromBytes == copied);
  EXPECT_EQ(copied.Width(), 6);
  EXPECT_EQ(copied.Height(), 4);
}

}  // namespace
}  // namespace tarnwick::testing
