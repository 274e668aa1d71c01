#pragma once

#include <atomic>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "core/imagelib/image_libraries.h"
#include "core/objects/object_set.h"
#include "core/tools/tile_attributes.h"

namespace tarnwick {

// The workspace: the folder the editor reads from, its twenty image libraries, the flags of
// "Tile.Atr" and the object sets, each change announced.
class WorkspaceModel : public QObject, private ObjectSetListObserver {
  Q_OBJECT

 public:
  explicit WorkspaceModel(std::string folder, QObject* parent = nullptr);
  ~WorkspaceModel() override;

  // The start directory: where the libraries, "quorv.set" and "Tile.Atr" live.
  const std::string& Folder() const { return folder_; }
  ImageLibraries& Libraries() { return libraries_; }
  const ImageLibraries& Libraries() const { return libraries_; }
  ObjectSetList& ObjectSets() { return objectSets_; }
  const ObjectSetList& ObjectSets() const { return objectSets_; }
  const TileAttributes& Attributes() const { return attributes_; }

  // Opens the twenty libraries from the folder and reads its "Tile.Atr". Files that are there but
  // unusable are kept for the one warning at start-up.
  void OpenLibraries();
  // Makes `folder` the workspace, then opens its libraries.
  void OpenFolder(std::string folder);
  // The start-up problems not yet shown ("FILE: reason" a line each); empty once taken.
  QString TakeLibraryProblems();
  // Sets in the big-tile and small-tile libraries, the last one possibly partial.
  int BigTileSetCount() const;
  int SmallTileSetCount() const;
  // Reads "Tile.Atr" from the folder again (as the tile-set palette does when it is made, and
  // the libraries' opening does): a missing file leaves every set unflagged.
  void ReadAttributes();
  // The flags cover `setCount` sets.
  void SizeAttributes(int setCount);
  // F1 in "Palette": the set's flag flips and the whole list is written; false (the flag
  // flipped all the same) when the file could not be written.
  bool ToggleAttribute(int set);

 signals:
  // The libraries were opened, from this folder or another: everything drawn from them and the
  // flags are new.
  void librariesOpened();
  // Images left out of drawing ("FILE: image N left out: reason", a line each); each image is
  // named once per opening of its library.
  void imageProblemsFound(const QString& text);
  void objectSetsChanged();
  void attributesChanged();

 private:
  // ObjectSetListObserver
  void SetsChanged() override;
  // Announces the images drawing had to leave out since the last call.
  void ReportImageProblems();

  std::string folder_;
  ImageLibraries libraries_;
  ObjectSetList objectSets_;
  TileAttributes attributes_;
  std::vector<LibraryProblem> libraryProblems_;
  std::atomic<bool> imageReportQueued_{false};
};

}  // namespace tarnwick
