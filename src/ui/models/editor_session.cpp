#include "ui/models/editor_session.h"

#include <QApplication>
#include <QStringList>

#include "core/tools/object_set_choice.h"
#include "core/tools/tile_palette_rules.h"
#include "core/util/text_helpers.h"
#include "ui/models/workspace_folder.h"

namespace tarnwick {

namespace {

const QString MapNamePrefix = QStringLiteral("Map Name: ");

}  // namespace

EditorSession::EditorSession(std::string startDirectory, QObject* parent)
    : QObject(parent), startDirectory_(std::move(startDirectory)), doc_(std::make_unique<MapDocument>()) {
  // The defaults of a new window: an empty 200 x 200 map at 100:40, big tiles, set 0.
  view_.ZoomFactor = 0.4;
  view_.PreviewShown = false;
  view_.PreviewCol = 0;
  view_.PreviewRow = 0;
  view_.FootprintCellWidth = 1;
  view_.FootprintCellHeight = 1;
  tools_.SelectedTileSet = 0;
  tools_.LastPickedTile = 0;
  tools_.Draw = DrawMode::BigTile;
  qRegisterMetaType<CellRegion>("tarnwick::CellRegion");
  doc_->SetObserver(this);
  dispatch_ = std::make_unique<MouseDispatch>(ToolServices{*doc_, tools_, random_, *this}, view_);
  segments_ = std::make_unique<SegmentPlan>(*doc_);
  segments_->SetObserver(this);
  // Drawing cannot stop to tell; what it left out is told once the drawing is over.
  libraries_.SetProblemNotice([this] {
    if (!imageReportQueued_.exchange(true))
      QMetaObject::invokeMethod(this, &EditorSession::ReportImageProblems, Qt::QueuedConnection);
  });
}

EditorSession::~EditorSession() {
  segments_->SetObserver(nullptr);
  doc_->SetObserver(nullptr);
}

void EditorSession::OpenLibraries() {
  libraryProblems_ = libraries_.OpenAll(startDirectory_);
  // Without "Tiles.qbl" the map and the palettes lose their tiles; a folder that holds no library
  // at all is offered to be changed instead.
  bool anyLibrary = HoldsLibraries(startDirectory_);
  for (int id = 0; id < LibraryCount; ++id) anyLibrary = anyLibrary || !libraries_.Missing(id);
  if (libraries_.Missing(LibraryTiles) && anyLibrary)
    libraryProblems_.insert(libraryProblems_.begin(), {libraries_.Library(LibraryTiles).FileName, NoSuchLibraryText});
  emit librariesOpened();
}

void EditorSession::OpenWorkspace(std::string folder) {
  startDirectory_ = std::move(folder);
  OpenLibraries();
}

QString EditorSession::TakeLibraryProblems() {
  QStringList lines;
  for (const LibraryProblem& problem : libraryProblems_)
    lines << QString::fromStdString(problem.FileName + ": " + problem.Reason);
  libraryProblems_.clear();
  return lines.join(QStringLiteral("\n"));
}

void EditorSession::ReportImageProblems() {
  imageReportQueued_ = false;
  const std::vector<ImageProblem> problems = libraries_.TakeImageProblems();
  if (problems.empty()) return;
  QStringList lines;
  for (const ImageProblem& problem : problems)
    lines << QString::fromStdString(problem.FileName + ": image " + std::to_string(problem.Image) +
                                    " left out: " + problem.Reason);
  emit imageProblemsFound(lines.join(QStringLiteral("\n")));
}

int EditorSession::BigTileSetCount() const {
  return SetCountFor(TileSetKind::Big, libraries_.Library(LibraryTiles).ImageCount());
}

int EditorSession::SmallTileSetCount() const {
  return SetCountFor(TileSetKind::Small, libraries_.Library(LibrarySmTiles).ImageCount());
}

void EditorSession::SetToolMode(ToolMode mode) {
  tools_.Tool = mode;
  emit toolModeChanged(mode);
}

void EditorSession::SetDrawMode(DrawMode mode) {
  tools_.Draw = mode;
  emit drawModeChanged(mode);
}

void EditorSession::SelectTileSet(std::int32_t set) { tools_.SelectedTileSet = set; }

void EditorSession::SelectSmallTileSet(std::int32_t set) { tools_.SelectedSmallTileSet = set; }

void EditorSession::ChooseTile(std::int32_t tile) { tools_.SelectedTile = tile; }

void EditorSession::ChooseObject(std::int32_t objectNumber) { tools_.SelectedObject = objectNumber; }

void EditorSession::ChooseObjectSet(int row) {
  tarnwick::ChooseObjectSet(objectSets_, row, tools_, view_);
  FollowObjectSetRow(row);
  emit drawModeChanged(tools_.Draw);
  emit previewChanged();
}

void EditorSession::FollowObjectSetRow(int row) {
  const ObjectSet* set = objectSets_.GetObjectSet(row);
  tools_.CurrentObjectSet = set != nullptr ? std::optional<ObjectSet>(*set) : std::nullopt;
}

void EditorSession::SetZoom(double zoom) {
  view_.ZoomFactor = zoom;
  // Announced even when the factor stays: the buttons resize and repaint at the ends too.
  emit zoomChanged(zoom);
}

void EditorSession::ZoomIn() { SetZoom(ZoomLevelAbove(view_.ZoomFactor)); }

void EditorSession::ZoomOut() { SetZoom(ZoomLevelBelow(view_.ZoomFactor)); }

void EditorSession::SetViewSwitch(bool ViewState::*flag, bool on) {
  view_.*flag = on;
  emit viewSwitchesChanged();
}

void EditorSession::SetObjectViewNormalSize(bool on) {
  objectViewNormalSize_ = on;
  emit objectViewNormalSizeChanged(on);
}

void EditorSession::SetMapFileName(const std::string& fileName) { doc_->SetFileName(fileName); }

QString EditorSession::MapNameLabelText() const {
  const MapDocument& doc = *doc_;
  if (doc.SegmentEditing()) {
    const QString name = QString::fromStdString(segments_->TopLeftSegmentName());
    return doc.Modified() ? MapNamePrefix + name : name;
  }
  const QString name = QString::fromStdString(FileTitle(doc.MapFileName()));
  const bool prefixed = doc.Modified() || doc.MapFileName().empty();
  return prefixed ? MapNamePrefix + name : name;
}

void EditorSession::Undo() { (void)doc_->Undo(); }

void EditorSession::Redo() { (void)doc_->Redo(); }

void EditorSession::GoToStep(std::size_t current) { doc_->GoToStep(current); }

void EditorSession::CellsChanged(const CellRegion& region) { emit cellsChanged(region); }

void EditorSession::MapReplaced() { emit mapReplaced(); }

// The paint area follows the size as it follows a new map.
void EditorSession::SizeChanged() { emit mapReplaced(); }

void EditorSession::FileNameChanged() { emit fileNameChanged(QString::fromStdString(doc_->MapFileName())); }

void EditorSession::ModifiedChanged(bool modified) { emit modifiedChanged(modified); }

void EditorSession::HistoryChanged() { emit historyChanged(); }

void EditorSession::PlanChanged() { emit segmentPlanChanged(); }

void EditorSession::WindowChanged() {
  // The status line counts cells of the whole segmented map.
  dispatch_->SetWindowOrigin(segments_->WindowOriginX(), segments_->WindowOriginY());
  emit segmentWindowChanged();
}

void EditorSession::RepaintMap() { emit repaintRequested(); }

void EditorSession::ShowStatus(const std::string& text) { emit statusChanged(QString::fromStdString(text)); }

void EditorSession::PreviewChanged() { emit previewChanged(); }

void EditorSession::Beep() { QApplication::beep(); }

std::int32_t EditorSession::AskLight(std::int32_t value) {
  return placementDialogs_ != nullptr ? placementDialogs_->AskLight(value) : value;
}

bool EditorSession::AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) {
  return placementDialogs_ != nullptr && placementDialogs_->AskDoor(doorByte, offset);
}

}  // namespace tarnwick
