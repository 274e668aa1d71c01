#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "core/document/editor_host.h"
#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/objects/object_set.h"
#include "core/render/view_state.h"
#include "core/segments/segment_plan.h"
#include "core/tools/mouse_dispatch.h"
#include "core/tools/tool_state.h"
#include "core/util/program_random.h"

namespace tarnwick {

// The editor's model for the whole run: the map document, the view and tool state, the
// generator and the image libraries. The application creates it before any window and destroys
// it after the last, and every window reaches it by reference.
//
// Every change a window shows is announced by a signal, so the tool bar, the menus, the palettes
// and the labels follow this one source: the document's announcements (cells changed, a new
// map, the history) become signals here. The core reaches the windows through the session's
// EditorHost side: the status line, the preview, the beep and the placement dialogs.
class EditorSession : public QObject, public EditorHost, private MapDocumentObserver, private SegmentPlanObserver {
  Q_OBJECT

 public:
  // The light and door dialogs, as the placement tools ask them.
  class PlacementDialogs {
   public:
    virtual ~PlacementDialogs() = default;
    virtual std::int32_t AskLight(std::int32_t value) = 0;
    virtual bool AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) = 0;
  };

  // Sets the start-up defaults; `startDirectory` is where the libraries and "Tile.Atr" live.
  explicit EditorSession(std::string startDirectory, QObject* parent = nullptr);
  ~EditorSession() override;

  MapDocument& Document() { return *doc_; }
  const MapDocument& Document() const { return *doc_; }
  const ViewState& View() const { return view_; }
  ViewState& View() { return view_; }
  const ToolState& Tools() const { return tools_; }
  ImageLibraries& Libraries() { return libraries_; }
  ProgramRandom& Random() { return random_; }
  SegmentPlan& Segments() { return *segments_; }
  ObjectSetList& ObjectSets() { return objectSets_; }
  const ObjectSetList& ObjectSets() const { return objectSets_; }
  const SegmentPlan& Segments() const { return *segments_; }
  MouseDispatch& Dispatch() { return *dispatch_; }
  const std::string& StartDirectory() const { return startDirectory_; }

  // Not owned; without dialogs the light keeps its value and the door dialog is cancelled.
  void SetPlacementDialogs(PlacementDialogs* dialogs) { placementDialogs_ = dialogs; }

  // Opens the twenty libraries from the start directory. Files that are there but unusable are
  // kept for the one warning at start-up.
  void OpenLibraries();
  // Makes `folder` the start directory (the workspace), then opens its libraries.
  void OpenWorkspace(std::string folder);
  // The start-up problems not yet shown ("FILE: reason" a line each); empty once taken.
  QString TakeLibraryProblems();
  // Announces, by imageProblemsFound, the images that drawing had to leave out since the last
  // call. Runs by itself after any drawing that left one out, in whichever window it drew.
  void ReportImageProblems();
  // Sets in the big-tile and small-tile libraries, the last one possibly partial.
  int BigTileSetCount() const;
  int SmallTileSetCount() const;

  // The tool state, written by the tool bar, the Tools menu and the palettes.
  void SetToolMode(ToolMode mode);
  void SetDrawMode(DrawMode mode);
  void SelectTileSet(std::int32_t set);
  void SelectSmallTileSet(std::int32_t set);
  // The palettes' choices, which the tools read: the tile of "Tiles" and the ObjectNumber of
  // "Objects", -1 for none.
  void ChooseTile(std::int32_t tile);
  void ChooseObject(std::int32_t objectNumber);
  // A click in "Object Sets": sets are placed, and the preview shows the row's set's footprint.
  void ChooseObjectSet(int row);
  // The set window's current row, after a click or a change of the list: the tools place a
  // copy of its set.
  void FollowObjectSetRow(int row);
  // The set list was loaded or changed: the set window shows it again.
  void NotifyObjectSetsChanged() { emit objectSetsChanged(); }

  // The view: the zoom ladder and the View menu's switches.
  void SetZoom(double zoom);
  void ZoomIn();   // the "Zoom In" button
  void ZoomOut();  // the "Zoom Out" button
  void SetViewSwitch(bool ViewState::*flag, bool on);
  // "View Normal Object Size": read by the object palette.
  bool ObjectViewNormalSize() const { return objectViewNormalSize_; }
  void SetObjectViewNormalSize(bool on);

  void SetMapFileName(const std::string& fileName);
  // The name label's text once a second: "Map Name: " in front of a name means unsaved work.
  // While segments are edited the name is the window's top-left segment.
  QString MapNameLabelText() const;
  // Shows a name in the name label until the next tick (ResetMap's "Untitled.map").
  void ShowMapName(const QString& text) { emit mapNameShown(text); }

  // The history: Ctrl+Z, Ctrl+Y, and a click in the history list (`current` steps applied).
  void Undo();
  void Redo();
  void GoToStep(std::size_t current);

  // F5 and the View menu: the whole map drawn again.
  void RepaintMap();

  // EditorHost
  void ShowStatus(const std::string& text) override;
  void PreviewChanged() override;
  void Beep() override;
  std::int32_t AskLight(std::int32_t value) override;
  bool AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) override;

 signals:
  void toolModeChanged(ToolMode mode);
  void drawModeChanged(DrawMode mode);
  void zoomChanged(double zoom);
  void viewSwitchesChanged();
  void objectViewNormalSizeChanged(bool on);
  void librariesOpened();
  // A segment plan was made or opened.
  void segmentPlanChanged();
  // The segment window was loaded or moved, or segment editing ended.
  void segmentWindowChanged();
  void objectSetsChanged();
  // The map's size or whole contents changed: the paint area is sized again and repainted.
  void mapReplaced();
  // An edit, undo or redo changed these cells of the map.
  void cellsChanged(const tarnwick::CellRegion& region);
  // A step was recorded, undone or redone, or the history was cleared.
  void historyChanged();
  void modifiedChanged(bool modified);
  void fileNameChanged(const QString& fileName);
  // "Untitled.map" and the like, shown until the name label's next tick.
  void mapNameShown(const QString& text);

  // The map view's side of EditorHost.
  void repaintRequested();
  void statusChanged(const QString& text);
  // Images left out of drawing ("FILE: image N left out: reason", a line each); each image is
  // named once per opening of its library.
  void imageProblemsFound(const QString& text);
  void previewChanged();

 private:
  // MapDocumentObserver
  void CellsChanged(const CellRegion& region) override;
  void MapReplaced() override;
  void SizeChanged() override;
  void FileNameChanged() override;
  void ModifiedChanged(bool modified) override;
  void HistoryChanged() override;
  // SegmentPlanObserver
  void PlanChanged() override;
  void WindowChanged() override;

  std::string startDirectory_;
  std::unique_ptr<MapDocument> doc_;
  ViewState view_;
  ToolState tools_;
  ProgramRandom random_;
  ImageLibraries libraries_;
  std::unique_ptr<MouseDispatch> dispatch_;
  std::unique_ptr<SegmentPlan> segments_;
  ObjectSetList objectSets_;
  PlacementDialogs* placementDialogs_ = nullptr;
  std::vector<LibraryProblem> libraryProblems_;
  std::atomic<bool> imageReportQueued_{false};
  bool objectViewNormalSize_ = false;
};

}  // namespace tarnwick

Q_DECLARE_METATYPE(tarnwick::CellRegion)
