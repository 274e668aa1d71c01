#include "ui/models/workspace_model.h"

#include <filesystem>

#include <QStringList>

#include "core/tools/tile_palette_rules.h"
#include "ui/models/workspace_folder.h"

namespace tarnwick {

WorkspaceModel::WorkspaceModel(std::string folder, QObject* parent) : QObject(parent), folder_(std::move(folder)) {
  objectSets_.SetObserver(this);
  // Drawing cannot stop to tell; what it left out is told once the drawing is over.
  libraries_.SetProblemNotice([this] {
    if (!imageReportQueued_.exchange(true))
      QMetaObject::invokeMethod(this, &WorkspaceModel::ReportImageProblems, Qt::QueuedConnection);
  });
}

WorkspaceModel::~WorkspaceModel() { objectSets_.SetObserver(nullptr); }

void WorkspaceModel::OpenLibraries() {
  libraryProblems_ = libraries_.OpenAll(folder_);
  // Without "Tiles.qbl" the map and the palettes lose their tiles; a folder that holds no library
  // at all is offered to be changed instead.
  bool anyLibrary = HoldsLibraries(folder_);
  for (int id = 0; id < LibraryCount; ++id) anyLibrary = anyLibrary || !libraries_.Missing(id);
  if (libraries_.Missing(LibraryTiles) && anyLibrary)
    libraryProblems_.insert(libraryProblems_.begin(), {libraries_.Library(LibraryTiles).FileName, NoSuchLibraryText});
  ReadAttributes();
  emit librariesOpened();
}

void WorkspaceModel::OpenFolder(std::string folder) {
  folder_ = std::move(folder);
  OpenLibraries();
}

QString WorkspaceModel::TakeLibraryProblems() {
  QStringList lines;
  for (const LibraryProblem& problem : libraryProblems_)
    lines << QString::fromStdString(problem.FileName + ": " + problem.Reason);
  libraryProblems_.clear();
  return lines.join(QStringLiteral("\n"));
}

void WorkspaceModel::ReportImageProblems() {
  imageReportQueued_ = false;
  const std::vector<ImageProblem> problems = libraries_.TakeImageProblems();
  if (problems.empty()) return;
  QStringList lines;
  for (const ImageProblem& problem : problems)
    lines << QString::fromStdString(problem.FileName + ": image " + std::to_string(problem.Image) +
                                    " left out: " + problem.Reason);
  emit imageProblemsFound(lines.join(QStringLiteral("\n")));
}

int WorkspaceModel::BigTileSetCount() const {
  return SetCountFor(TileSetKind::Big, libraries_.Library(LibraryTiles).ImageCount());
}

int WorkspaceModel::SmallTileSetCount() const {
  return SetCountFor(TileSetKind::Small, libraries_.Library(LibrarySmTiles).ImageCount());
}

void WorkspaceModel::ReadAttributes() {
  // A missing "Tile.Atr" leaves every set unflagged, also after another workspace's flags.
  attributes_ = TileAttributes();
  (void)attributes_.LoadAttributes(std::filesystem::path(folder_));
  attributes_.SetSetCount(BigTileSetCount());
  emit attributesChanged();
}

void WorkspaceModel::SizeAttributes(int setCount) {
  attributes_.SetSetCount(setCount);
  emit attributesChanged();
}

bool WorkspaceModel::ToggleAttribute(int set) {
  if (!attributes_.Toggle(set)) return true;
  // The flag stays flipped either way; the next F1 writes the whole list again.
  const bool saved = attributes_.SaveAttributes(std::filesystem::path(folder_)).Ok();
  emit attributesChanged();
  return saved;
}

void WorkspaceModel::SetsChanged() { emit objectSetsChanged(); }


}  // namespace tarnwick
