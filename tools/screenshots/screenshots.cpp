// Photographs the editor in the demo workspace for the README. Run by scripts/screenshot.sh
// under a virtual X server, in a workspace that `tarnwick-cli demo` wrote:
//   tarnwick-screenshots SCENE OUTPUT.png
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include "core/tools/tool_state.h"
#include "ui/common/language.h"
#include "ui/history/history_dock.h"
#include "ui/history/history_list_model.h"
#include "ui/models/editor_session.h"
#include "ui/shell/main_window.h"
#include "ui/common/prompter.h"
#include "ui/shell/tarnwick_application.h"
#include "ui/objects/editor_canvas.h"
#include "ui/objects/object_editor_window.h"
#include "ui/objects/object_set_window.h"
#include "ui/overview/overview_dock.h"
#include "ui/overview/overview_map.h"
#include "ui/palettes/object_palette.h"
#include "ui/palettes/palette_grid.h"
#include "ui/palettes/small_tile_palette.h"
#include "ui/segments/segment_window.h"
#include "ui/palettes/tile_set_palette.h"
#include "ui/view/map_paint.h"
#include "ui/view/map_view.h"

namespace {

using tarnwick::TarnwickApplication;

// Chooses the files a scene names, and prints what the editor would have shown in a box.
class ScriptedPrompter : public tarnwick::Prompter {
 public:
  tarnwick::PromptAnswer AskYesNoCancel(const QString& text) override {
    Print("question", text);
    return tarnwick::PromptAnswer::No;
  }
  bool AskYesNo(const QString& text) override {
    Print("question", text);
    return false;
  }
  void Notice(const QString& text) override { Print("notice", text); }
  void Warning(const QString& text) override { Print("warning", text); }
  void Tell(const QString& text) override { Print("status", text); }
  QStringList ChooseOpenFiles(tarnwick::FileKind) override { return Take(); }
  QString ChooseFolder(const QString&) override { return {}; }
  QString PickSaveFile(tarnwick::FileKind, const QString&) override {
    const QStringList files = Take();
    return files.isEmpty() ? QString() : files.front();
  }

  std::deque<QString> files;

 private:
  QStringList Take() {
    if (files.empty()) return {};
    QStringList chosen{files.front()};
    files.pop_front();
    return chosen;
  }
  static void Print(const char* kind, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", kind, text.toLocal8Bit().constData());
  }
};

void Settle(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The screen as the X server shows it, or a grab of the window where there is no X.
bool TakeScreenshot(QWidget& window, const QRect& area, const QString& output) {
  const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
  if (!import.isEmpty() && QGuiApplication::platformName() == QStringLiteral("xcb")) {
    const QString crop = QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    if (QProcess::execute(import, {"-window", "root", "-crop", crop, "+repage", output}) == 0) return true;
  }
  return window.grab().save(output);
}

template <typename Widget>
Widget& Named(QObject& root, const char* name) {
  auto* found = root.findChild<Widget*>(QString::fromLatin1(name));
  if (found == nullptr) {
    std::fprintf(stderr, "no %s\n", name);
    std::exit(1);
  }
  return *found;
}

void ClickMap(TarnwickApplication& editor, int col, int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  tarnwick::MapPaint& paint = editor.Main().View().Paint();
  const double zoom = editor.Session().View().State().ZoomFactor;
  const QPointF at(col * 48 * zoom + 2, row * 32 * zoom + 2);
  const QPointF global = paint.mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, keys);
  QApplication::sendEvent(&paint, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, keys);
  QApplication::sendEvent(&paint, &release);
}

// A mouse move with the left button and `keys` held over a cell, as a drag makes them.
void DragOnMap(TarnwickApplication& editor, int col, int row, Qt::KeyboardModifiers keys) {
  tarnwick::MapPaint& paint = editor.Main().View().Paint();
  const double zoom = editor.Session().View().State().ZoomFactor;
  const QPointF at(col * 48 * zoom + 2, row * 32 * zoom + 2);
  QMouseEvent move(QEvent::MouseMove, at, paint.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, keys);
  QApplication::sendEvent(&paint, &move);
}

void ZoomTo100(TarnwickApplication& editor) {
  for (int i = 0; i < 3; ++i) Named<QToolButton>(editor.Main(), "ZoomOut").click();
}

// The editor with the demo map open at 100:100 and the pointer over a tree.
bool EditorWithTheDemoMap(TarnwickApplication& editor, ScriptedPrompter& prompter, const QString& output) {
  tarnwick::MainWindow& main = editor.Main();
  prompter.files = {QStringLiteral("demo.map")};
  Named<QAction>(main, "Open1").trigger();
  ZoomTo100(editor);
  main.RefreshMapName();
  // A full repaint wipes the cursor preview: let the zoom's repaint happen first.
  Settle(500);
  tarnwick::MapPaint& paint = main.View().Paint();
  const QPointF pointer(520, 330);
  QMouseEvent move(QEvent::MouseMove, pointer, paint.mapToGlobal(pointer), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&paint, &move);
  Settle(800);
  return TakeScreenshot(main, main.frameGeometry(), output);
}

// The demo sets painted through the real mouse dispatch: a grass fill, sand and water patches
// with Auto, and small-tile strokes, with the two set palettes docked beside the map.
bool PaintingWithAuto(TarnwickApplication& editor, ScriptedPrompter&, const QString& output) {
  tarnwick::MainWindow& main = editor.Main();
  tarnwick::EditorSession& session = editor.Session();
  main.move(8, 8);  // the window centres itself when first shown; leave room for the palettes
  ZoomTo100(editor);

  Named<QToolButton>(main, "SpeedButton3").click();  // Fill: grass over the whole empty map
  session.Tools().SelectTileSet(0);
  ClickMap(editor, 0, 0);

  Named<QToolButton>(main, "SpeedButton1").click();  // Auto
  session.Tools().SelectTileSet(1);                          // sand: three presses grow one patch
  for (const auto& [col, row] : {std::pair{2, 2}, {6, 2}, {6, 6}}) ClickMap(editor, col, row);
  session.Tools().SelectTileSet(2);  // water in the middle of the sand
  ClickMap(editor, 6, 4);

  session.Tools().SetDrawMode(tarnwick::DrawMode::SmallTile);  // small-tile Auto: strokes side by side
  session.Tools().SelectSmallTileSet(0);
  for (const auto& [col, row] : {std::pair{12, 3}, {13, 3}, {13, 4}, {12, 8}}) ClickMap(editor, col, row);
  session.Tools().SelectSmallTileSet(1);
  for (const auto& [col, row] : {std::pair{3, 11}, {4, 11}, {5, 11}}) ClickMap(editor, col, row);
  main.RefreshMapName();

  // Docked beside the map, tabbed at first; put one above the other.
  main.resize(1200, 720);
  Settle(300);
  Named<QAction>(main, "Tile1").trigger();
  Named<QAction>(main, "SmallTile1").trigger();
  for (const char* name : {"TFrmMainPalDock", "TFrmSmTileDock"}) {
    auto& dock = Named<QDockWidget>(main, name);
    main.removeDockWidget(&dock);
    main.addDockWidget(Qt::RightDockWidgetArea, &dock, Qt::Vertical);
    dock.show();
  }
  // The painted corner of the map.
  main.View().horizontalScrollBar()->setValue(0);
  main.View().verticalScrollBar()->setValue(0);
  Settle(800);
  return TakeScreenshot(main, main.frameGeometry(), output);
}

void MoveMouseOverMap(TarnwickApplication& editor, const QPointF& at) {
  tarnwick::MapPaint& paint = editor.Main().View().Paint();
  QMouseEvent move(QEvent::MouseMove, at, paint.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&paint, &move);
}

// The demo map with the "Objects" palette docked under it and the "Object Sets" window beside
// it, a set chosen and its footprint shown under the pointer.
bool ObjectsAndSets(TarnwickApplication& editor, ScriptedPrompter& prompter, const QString& output) {
  tarnwick::MainWindow& main = editor.Main();
  main.move(8, 8);
  main.resize(1200, 760);
  Settle(300);
  prompter.files = {QStringLiteral("demo.map")};
  Named<QAction>(main, "Open1").trigger();
  ZoomTo100(editor);
  main.RefreshMapName();

  // The objects under the map, the sets beside it.
  QWidget& objects = editor.Objects();
  Named<QAction>(main, "Object1").trigger();
  auto& libraries = Named<QComboBox>(objects, "CbQblIndexList");
  libraries.setCurrentIndex(2);
  emit libraries.activated(2);

  QWidget& sets = editor.ObjectSets();
  Named<QAction>(main, "ObjectSet1").trigger();
  auto& grid = Named<tarnwick::PaletteGrid>(sets, "SetGrid");
  grid.SetCurrentCell(0, 0);
  editor.Session().Tools().ChooseObjectSet(0);
  // The village, where the houses stand.
  main.View().horizontalScrollBar()->setValue(14 * 48);
  main.View().verticalScrollBar()->setValue(50 * 32);
  Settle(500);
  MoveMouseOverMap(editor, QPointF(14 * 48 + 450, 50 * 32 + 170));
  Settle(800);
  return TakeScreenshot(main, main.frameGeometry(), output);
}

// The object editor composing the demo's cottage: the house, its door cell with the DoorCore
// label, the blocked cells' marks and the lamp's light, with the tile palette inside it.
bool ObjectEditorWithACottage(TarnwickApplication& editor, ScriptedPrompter&, const QString& output) {
  tarnwick::ObjectEditorWindow& objectEditor = editor.ObjectEditor();
  bool written = false;
  QTimer::singleShot(0, &objectEditor, [&] {
    Settle(800);
    // The pointer over the door cell: the cursor and the cell's numbers show.
    tarnwick::EditorCanvas& canvas = objectEditor.Canvas();
    const tarnwick::EditorRect door = canvas.Geometry().CellRect({1, 0});
    const QPointF at(static_cast<double>(door.Left + 10), static_cast<double>(door.Top + 10));
    QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &move);
    Settle(500);
    written = TakeScreenshot(objectEditor, objectEditor.frameGeometry(), output);
    objectEditor.reject();
  });
  (void)objectEditor.Edit(editor.Session().Workspace().ObjectSets().GetObjectSet(0));
  return written;
}

// Editing a 5 x 5 segment plan made from the demo map (scripts/screenshot.sh splits it into
// "demo.mp"): the plan opened in "Segment Plan", the window of 3 x 3 segments moved one column
// right, and the segment window shown again beside the map with its grid following the window.
bool EditingSegments(TarnwickApplication& editor, ScriptedPrompter& prompter, const QString& output) {
  tarnwick::MainWindow& main = editor.Main();
  main.move(8, 8);
  // The segment plan beside the map takes the overview's room.
  main.Overview().hide();
  main.resize(1200, 700);
  Settle(300);  // the window system's answer: the docks make room for the tool bar from the new size
  QWidget& segments = editor.Segments();
  Named<QAction>(main, "NewSegmentMap1").trigger();
  prompter.files = {QStringLiteral("demo.mp")};
  Named<QPushButton>(segments, "BtnOpen").click();
  Named<QPushButton>(segments, "BtnEdit").click();
  Named<QToolButton>(main, "BtnRightSeg").click();
  for (int i = 0; i < 2; ++i) Named<QToolButton>(main, "ZoomIn").click();  // 100:20: the whole window
  main.RefreshMapName();
  Named<QAction>(main, "NewSegmentMap1").trigger();
  Settle(500);
  MoveMouseOverMap(editor, QPointF(200, 150));
  Settle(800);
  return TakeScreenshot(main, main.frameGeometry(), output);
}

// A few edits of the demo map with the History dock open: the steps by name, a Ctrl-drag's
// blocks under its stroke, the current one selected after an undo, so that the step undone is
// still there to redo.
bool HistoryOfEdits(TarnwickApplication& editor, ScriptedPrompter& prompter, const QString& output) {
  tarnwick::MainWindow& main = editor.Main();
  tarnwick::EditorSession& session = editor.Session();
  prompter.files = {QStringLiteral("demo.map")};
  Named<QAction>(main, "Open1").trigger();
  main.move(8, 8);
  main.resize(main.width() + 270, main.height());  // room for the dock beside the map
  ZoomTo100(editor);

  Named<QToolButton>(main, "SpeedButton1").click();  // Auto: snow on the grass
  session.Tools().SelectTileSet(5);
  for (const auto& [col, row] : {std::pair{2, 34}, {6, 34}, {2, 38}}) ClickMap(editor, col, row);
  // A Ctrl-drag of four blocks of snow: one stroke, opened to its blocks.
  ClickMap(editor, 14, 34);
  for (const int col : {18, 22, 26}) DragOnMap(editor, col, 34, Qt::ControlModifier);
  auto& history = Named<QAbstractItemView>(main, "HistoryList");
  auto& rows = *static_cast<tarnwick::HistoryListModel*>(history.model());
  Named<QAction>(main, "History1").trigger();
  rows.ToggleStroke(4);
  session.Tools().SetDrawMode(tarnwick::DrawMode::SmallTile);  // a path beside it
  session.Tools().SelectSmallTileSet(0);
  for (const auto& [col, row] : {std::pair{10, 35}, {11, 35}}) ClickMap(editor, col, row);
  session.Tools().SetDrawMode(tarnwick::DrawMode::Object);
  session.Tools().ChooseObject(3);
  ClickMap(editor, 4, 37);
  Named<QAction>(main, "Undo1").trigger();
  main.resizeDocks({&main.History()}, {300}, Qt::Vertical);
  main.View().verticalScrollBar()->setValue(30 * 32);
  main.RefreshMapName();
  Settle(800);
  return TakeScreenshot(main, main.frameGeometry(), output);
}

// The demo map at 100:100 with the status bar and the "Overview" dock beside it: the whole map
// small with the view's part outlined, after a click in the overview brought the village to the
// middle of the view; the pointer rests over the map.
bool EditorWithTheOverview(TarnwickApplication& editor, ScriptedPrompter& prompter, const QString& output) {
  tarnwick::MainWindow& main = editor.Main();
  main.move(8, 8);
  main.resize(1180, 680);
  // Wide enough for the demo map's overview at a third of the exported size.
  main.resizeDocks({&main.Overview()}, {380}, Qt::Horizontal);
  prompter.files = {QStringLiteral("demo.map")};
  Named<QAction>(main, "Open1").trigger();
  ZoomTo100(editor);
  main.RefreshMapName();
  Settle(500);
  // The village, at the left of the map below the middle.
  tarnwick::OverviewMap& overview = main.Overview().Map();
  const tarnwick::Surface& picture = main.Overview().Picture().Picture();
  const QPointF at = QPointF(overview.PictureOrigin()) + QPointF(picture.Width() * 0.2, picture.Height() * 0.6);
  QMouseEvent press(QEvent::MouseButtonPress, at, overview.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&overview, &press);
  Settle(500);
  const QWidget& viewport = *main.View().viewport();
  MoveMouseOverMap(editor, main.View().Paint().mapFrom(&viewport, QPoint(viewport.width() / 2, viewport.height() / 2)));
  Settle(800);
  return TakeScreenshot(main, main.frameGeometry(), output);
}

// The segments scene with Options > Language > Original chosen first: the original texts, Chinese
// and Korean ones included.
bool EditingSegmentsInTheOriginal(TarnwickApplication& editor, ScriptedPrompter& prompter, const QString& output) {
  Named<QAction>(editor.Main(), "LanguageOriginal1").trigger();
  return EditingSegments(editor, prompter, output);
}

// The demo map at 100:40, scrolled so that the view's left edge falls inside a cell, with the
// view alone in the window: the map's cells up to the view's right edge.
bool RightEdgeOfTheView(TarnwickApplication& editor, ScriptedPrompter& prompter, const QString& output) {
  tarnwick::MainWindow& main = editor.Main();
  main.Overview().hide();
  main.move(8, 8);
  main.resize(1239, 640);
  prompter.files = {QStringLiteral("demo.map")};
  Named<QAction>(main, "Open1").trigger();
  Settle(300);
  main.View().horizontalScrollBar()->setValue(1055);
  main.View().verticalScrollBar()->setValue(300);
  Settle(800);
  return TakeScreenshot(main, main.frameGeometry(), output);
}

// The whole demo map at 100:5: its last rows at the bottom of the map.
bool WholeMapAtTheSmallestZoom(TarnwickApplication& editor, ScriptedPrompter& prompter, const QString& output) {
  tarnwick::MainWindow& main = editor.Main();
  main.move(8, 8);
  main.resize(900, 560);
  prompter.files = {QStringLiteral("demo.map")};
  Named<QAction>(main, "Open1").trigger();
  // "ZoomIn" is the button captioned "Zoom Out".
  for (int i = 0; i < 4; ++i) Named<QToolButton>(main, "ZoomIn").click();
  Settle(800);
  return TakeScreenshot(main, main.frameGeometry(), output);
}

// The demo map after a script of edits (scripts/screenshot.sh writes it: Auto presses, small
// tiles, the watchtower set, two lights and two objects) compared with the map as it was: the
// cells that differ outlined over the map at 100:15, in the colour of their layer, the
// Differences dock listing them, and F7 gone to the first, a cell of the watchtower set.
bool ComparingWithAnEarlierVersion(TarnwickApplication& editor, ScriptedPrompter& prompter, const QString& output) {
  tarnwick::MainWindow& main = editor.Main();
  main.Overview().hide();
  main.move(8, 8);
  main.resize(1264, 700);
  prompter.files = {QStringLiteral("edited.map"), QStringLiteral("demo.map")};
  Named<QAction>(main, "Open1").trigger();
  Named<QAction>(main, "CompareWith1").trigger();
  // "ZoomIn" is the button captioned "Zoom Out": 100:15, the edited part of the map in view.
  for (int i = 0; i < 2; ++i) Named<QToolButton>(main, "ZoomIn").click();
  main.resizeDocks({&Named<QDockWidget>(main, "DifferencesDock")}, {470}, Qt::Horizontal);
  main.RefreshMapName();
  Settle(500);
  Named<QAction>(main, "NextDifference1").trigger();
  Settle(800);
  return TakeScreenshot(main, main.frameGeometry(), output);
}

void DragOverMap(TarnwickApplication& editor, int fromCol, int fromRow, int toCol, int toRow) {
  tarnwick::MapPaint& paint = editor.Main().View().Paint();
  const double zoom = editor.Session().View().State().ZoomFactor;
  const QPointF from(fromCol * 48 * zoom + 2, fromRow * 32 * zoom + 2);
  const QPointF to(toCol * 48 * zoom + 2, toRow * 32 * zoom + 2);
  QMouseEvent press(QEvent::MouseButtonPress, from, paint.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&paint, &press);
  QMouseEvent move(QEvent::MouseMove, to, paint.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&paint, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, to, paint.mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&paint, &release);
}

// The demo's lone cottage with its garden selected and copied, pasted twice on the grass beside
// it and a third time floating under the pointer, faded, where a click would put it down; the
// selection's outline around the first.
bool CopyAndPaste(TarnwickApplication& editor, ScriptedPrompter& prompter, const QString& output) {
  tarnwick::MainWindow& main = editor.Main();
  main.Overview().hide();
  main.move(8, 8);
  main.resize(1100, 700);
  prompter.files = {QStringLiteral("demo.map")};
  Named<QAction>(main, "Open1").trigger();
  main.RefreshMapName();
  Settle(300);
  main.View().horizontalScrollBar()->setValue(static_cast<int>(4 * 48 * 0.4));
  main.View().verticalScrollBar()->setValue(static_cast<int>(16 * 32 * 0.4));
  Named<QToolButton>(main, "SpeedButtonSelect").click();
  DragOverMap(editor, 12, 26, 19, 31);
  Named<QAction>(main, "Copy1").trigger();
  Named<QAction>(main, "Paste1").trigger();
  for (const auto& [col, row] : {std::pair{22, 26}, {14, 36}}) {
    MoveMouseOverMap(editor, QPointF(col * 48 * 0.4 + 2, row * 32 * 0.4 + 2));
    ClickMap(editor, col, row);
  }
  Settle(300);
  MoveMouseOverMap(editor, QPointF(40 * 48 * 0.4 + 2, 30 * 32 * 0.4 + 2));
  Settle(800);
  return TakeScreenshot(main, main.frameGeometry(), output);
}

using Scene = std::function<bool(TarnwickApplication&, ScriptedPrompter&, const QString&)>;

const std::map<std::string, Scene>& Scenes() {
  static const std::map<std::string, Scene> scenes = {
      {"editor", EditorWithTheDemoMap},
      {"painting", PaintingWithAuto},
      {"objects", ObjectsAndSets},
      {"object-editor", ObjectEditorWithACottage},
      {"segments", EditingSegments},
      {"history", HistoryOfEdits},
      {"overview", EditorWithTheOverview},
      {"segments-original", EditingSegmentsInTheOriginal},
      {"right-edge", RightEdgeOfTheView},
      {"smallest-zoom", WholeMapAtTheSmallestZoom},
      {"compare", ComparingWithAnEarlierVersion},
      {"copy-paste", CopyAndPaste},
  };
  return scenes;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  const auto scene = args.size() == 3 ? Scenes().find(args[1].toStdString()) : Scenes().end();
  if (scene == Scenes().end()) {
    std::fprintf(stderr, "usage: tarnwick-screenshots SCENE OUTPUT.png (scenes:");
    for (const auto& [name, run] : Scenes()) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, ")\n");
    return 2;
  }
  ScriptedPrompter prompter;
  // As on an English desktop; the one scene of the original texts chooses them from the menu.
  TarnwickApplication editor(&prompter, QString(), tarnwick::Language::English);
  editor.Main().show();
  Settle(300);
  const bool written = scene->second(editor, prompter, args[2]) && !QImage(args[2]).isNull();
  if (!written) std::fprintf(stderr, "no picture written to %s\n", args[2].toLocal8Bit().constData());
  return written ? 0 : 1;
}
