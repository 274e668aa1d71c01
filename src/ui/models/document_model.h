#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "core/document/cell_rect.h"
#include "core/document/document_observer.h"
#include "core/segments/segment_plan.h"

namespace tarnwick {

class MapDocument;

// The map being edited and the segment plan whose window it may hold, announcing every change
// of either as a signal, with the names a window shows for the map.
class DocumentModel : public QObject, private MapDocumentObserver, private SegmentPlanObserver {
  Q_OBJECT

 public:
  explicit DocumentModel(QObject* parent = nullptr);
  ~DocumentModel() override;

  MapDocument& Document() { return *doc_; }
  const MapDocument& Document() const { return *doc_; }
  SegmentPlan& Segments() { return *segments_; }
  const SegmentPlan& Segments() const { return *segments_; }

  // The map's one name, wherever it is shown: the file's name ("demo.map"), "Untitled.map"
  // for a map without a file, or the top-left segment while segments are edited
  // ("A100100 (segment window)").
  QString DisplayName() const;
  // The same, short: FileTitle of the file ("demo"), "Untitled.map", or the top-left segment's
  // name alone.
  QString ShortName() const;
  // What a map without a file is called.
  static QString UntitledName();
  // The map-name label: FileTitle of the file (or the segment's name), with "Map Name: " in front
  // while there are unsaved changes or no file; "Untitled.map" after a new map, until the
  // label's next tick.
  QString NameLabel() const;
  // A new map was made: the label says "Untitled.map" until EndUntitled.
  void ShowUntitled();
  // The label's tick: the rule above holds again.
  void EndUntitled();
  // The user chose not to save the unsaved work (No at the save question): it is announced,
  // for nothing to keep it any more, though the map may stay on screen a while.
  void GiveUpWork();

 signals:
  // An edit, undo or redo changed these cells of the map.
  void cellsChanged(const tarnwick::CellRegion& region);
  // The map's size or whole contents changed.
  void mapReplaced();
  // Just before mapReplaced when the map may be another one: opened, new, a segment window, or
  // left behind by an edit the history could not keep. Not for the same map resized.
  void anotherMap();
  // A step was recorded, undone or redone, or the history was cleared.
  void historyChanged();
  void modifiedChanged(bool modified);
  void fileNameChanged(const QString& fileName);
  // A segment plan was made or opened.
  void segmentPlanChanged();
  // The segment window was loaded or moved, or segment editing ended.
  void segmentWindowChanged();
  // DisplayName or NameLabel may read otherwise.
  void namesChanged();
  void workGivenUp();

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

  std::unique_ptr<MapDocument> doc_;
  std::unique_ptr<SegmentPlan> segments_;
  bool untitled_ = false;
};

}  // namespace tarnwick
