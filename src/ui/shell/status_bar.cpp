/*
 * Keeps five labels in step with the editor: the cell under the pointer, the tool, its choice, the
 * zoom and the map size. The constructor makes the labels, connects the signals of the paint area
 * and the models to the Show methods, then calls three of these once for the first texts. The Show
 * methods read the session's current state instead of keeping copies. The wording for tool and
 * choice lies in free functions that need only the tool state.
 */
#include "ui/shell/status_bar.h"

#include <QLabel>

#include "core/imagelib/image_libraries.h"
#include "core/render/view_state.h"
#include "ui/models/editor_session.h"
#include "ui/view/map_paint.h"

namespace tarnwick {

namespace {

// The switch has no default, so a compiler that checks enum switches can point out a new tool
// without words; a value outside the list gives an empty text.
QString ToolWords(ToolMode tool) {
  switch (tool) {
    case ToolMode::Auto:
      return QStringLiteral("Auto tool");
    case ToolMode::Normal:
      return QStringLiteral("Normal tool");
    case ToolMode::Fill:
      return QStringLiteral("Fill tool");
    case ToolMode::FillAttribute:
      return QStringLiteral("Fill Attribute tool");
    case ToolMode::Attribute:
      return QStringLiteral("Attribute tool");
    case ToolMode::Eraser:
      return QStringLiteral("Eraser");
    case ToolMode::Select:
      return QStringLiteral("Selection tool");
  }
  return {};
}

QString DrawWords(DrawMode draw) {
  switch (draw) {
    case DrawMode::BigTile:
      return QStringLiteral("drawing big tiles");
    case DrawMode::SmallTile:
      return QStringLiteral("drawing small tiles");
    case DrawMode::Object:
      return QStringLiteral("placing objects");
    case DrawMode::ObjectSet:
      return QStringLiteral("placing object sets");
    case DrawMode::Light:
      return QStringLiteral("placing lights");
    case DrawMode::Door:
      return QStringLiteral("placing doors");
  }
  // A drawing-mode byte no menu sets, as a map's tools may leave it.
  return QStringLiteral("drawing mode %1").arg(static_cast<int>(draw));
}

// Long enough to be read once the drag ends.
constexpr int CtrlHintMs = 4000;

// An ordinary part stands at the left, takes the spare width and is covered while a temporary
// message shows. Permanent parts stand at the right and stay visible, so the Ctrl hint hides the
// cell but not the tool or the zoom. The bar owns the label.
QLabel* AddPart(QStatusBar& bar, const char* name, bool permanent) {
  auto* label = new QLabel(&bar);
  label->setObjectName(QString::fromLatin1(name));
  if (permanent) {
    bar.addPermanentWidget(label);
  } else {
    bar.addWidget(label, 1);
  }
  return label;
}

}  // namespace

QString ToolModeWords(ToolMode tool, DrawMode draw) {
  // Selecting draws nothing, whatever the drawing mode.
  if (tool == ToolMode::Select) return ToolWords(tool);
  // Auto with big tiles reads "Auto tool · drawing big tiles".
  return ToolWords(tool) + QStringLiteral(" \u00B7 ") + DrawWords(draw);
}

QString ChoiceWords(const ToolState& tools) {
  if (tools.Tool == ToolMode::Select) return {};
  // For big tiles the tool matters as well: Normal with SelectedTile 57 gives "tile 57", but with
  // -1 it falls back to the set, as the other tools do.
  switch (tools.Draw) {
    case DrawMode::BigTile:
      // Auto and Fill take the set, Normal the tile of "Tiles".
      return tools.Tool == ToolMode::Normal && tools.SelectedTile >= 0 ? QStringLiteral("tile %1").arg(tools.SelectedTile)
                                                                        : QStringLiteral("set %1").arg(tools.SelectedTileSet);
    case DrawMode::SmallTile:
      return QStringLiteral("small set %1").arg(tools.SelectedSmallTileSet);
    case DrawMode::Object:
      // A negative number means that no object is chosen, so it must be caught before the number
      // is split into library and image below.
      if (tools.SelectedObject < 0) return QStringLiteral("no object");
      // One number holds both parts: ObjectLibraryOf finds the library, whose file name is shown,
      // and ObjectImageOf the image in it.
      return QStringLiteral("%1 image %2")
          .arg(QString::fromLatin1(ImageLibraries::FileNameOf(ObjectLibraryId(ObjectLibraryOf(tools.SelectedObject)))))
          .arg(ObjectImageOf(tools.SelectedObject));
    case DrawMode::ObjectSet:
      return tools.CurrentObjectSet ? QStringLiteral("a set of %1 entries").arg(tools.CurrentObjectSet->Entries.size())
                                    : QStringLiteral("no set");
    // Lights, doors and mode values without a name have no choice to show.
    default:
      return {};
  }
}

// The labels are made before the connections and the first Show calls, which write to them.
EditorStatusBar::EditorStatusBar(EditorSession& session, const MapPaint& paint, QWidget* parent)
    : QStatusBar(parent), session_(session) {
  setObjectName(QStringLiteral("StatusBar"));
  cell_ = AddPart(*this, "StatusCell", false);
  tool_ = AddPart(*this, "StatusTool", true);
  choice_ = AddPart(*this, "StatusChoice", true);
  zoom_ = AddPart(*this, "StatusZoom", true);
  mapSize_ = AddPart(*this, "StatusMapSize", true);

  // The status bar is the context object, so the connection ends with it and the lambda never runs
  // on a deleted bar.
  connect(&paint, &MapPaint::mouseMoved, this, [this](const ShiftState&, int x, int y) { ShowPointer(x, y); });
  connect(&session.Tools(), &ToolController::toolModeChanged, this, &EditorStatusBar::ShowTool);
  connect(&session.Tools(), &ToolController::drawModeChanged, this, &EditorStatusBar::ShowTool);
  // What the next press puts down, whichever palette chose it.
  const ToolController& tools = session.Tools();
  // ShowTool writes both the tool and the choice, so this signal and the two mode signals above
  // can share it.
  connect(&tools, &ToolController::choiceChanged, this, &EditorStatusBar::ShowTool);
  connect(&session.View(), &ViewModel::zoomChanged, this, &EditorStatusBar::ShowZoom);
  // A plain drag that painted nothing: the key it wants, and the option that does without it.
  connect(&tools, &ToolController::dragNeedsCtrl, this, [this] {
    showMessage(QStringLiteral("Ctrl+drag paints (or Options > Paint While Dragging)"), CtrlHintMs);
  });
  connect(&session.Map(), &DocumentModel::mapReplaced, this, &EditorStatusBar::ShowMapSize);
  // The signals tell only of later changes, so the first texts are written here. The cell stays
  // empty until the pointer moves.
  ShowTool();
  ShowZoom();
  ShowMapSize();
}

void EditorStatusBar::ShowPointer(int x, int y) {
  // Left of or above the paint area, as a held button can drag it, no cell is addressed.
  ToolCell cell;
  // The cell is read only after CellAt has answered true; otherwise the old position is cleared
  // rather than left standing.
  if (!session_.Tools().Dispatch().CellAt(x, y, cell)) {
    cell_->clear();
    return;
  }
  const int col = cell.col;
  const int row = cell.row;
  QString text = QStringLiteral("Cell %1, %2").arg(col).arg(row);
  // While a segment is edited, the document's cells count from the window's corner. With the
  // origin at 100, 200, cell 5, 7 also reads "whole map 105, 207". The origin is widened to 64
  // bits before the addition, so the sum cannot overflow an int.
  if (session_.Map().Document().SegmentEditing()) {
    const SegmentPlan& plan = session_.Map().Segments();
    text += QStringLiteral(" (whole map %1, %2)")
                .arg(qint64{plan.WindowOriginX()} + col)
                .arg(qint64{plan.WindowOriginY()} + row);
  }
  cell_->setText(text);
}

void EditorStatusBar::ShowTool() {
  const ToolState& tools = session_.Tools().State();
  tool_->setText(ToolModeWords(tools.Tool, tools.Draw));
  choice_->setText(ChoiceWords(tools));
}

// Takes the factor from the view state, not from the signal's argument, so the constructor can
// call it too.
void EditorStatusBar::ShowZoom() {
  zoom_->setText(QStringLiteral("Zoom ") + QString::fromStdString(ZoomLabel(session_.View().State().ZoomFactor)));
}

// Besides the constructor's call it runs on mapReplaced alone, so a new size shows only once that
// signal is sent.
void EditorStatusBar::ShowMapSize() {
  const MapDocument& doc = session_.Map().Document();
  mapSize_->setText(QStringLiteral("%1 x %2 cells").arg(doc.MapWidth()).arg(doc.MapHeight()));
}

}  // namespace tarnwick
