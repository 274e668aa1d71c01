/*
 * Passes the callbacks of the map document and the segment plan on as Qt signals, and derives the
 * shown names from their state on each call. The one state of its own is the untitled flag, which
 * overrides the label until a tick or a change of file, modified state or window clears it.
 */
#include "ui/models/document_model.h"

#include <QFileInfo>

#include "core/document/map_document.h"
#include "core/util/text_helpers.h"

namespace tarnwick {

namespace {

const QString MapNamePrefix = QStringLiteral("Map Name: ");

}  // namespace

DocumentModel::DocumentModel(QObject* parent)
    : QObject(parent), doc_(std::make_unique<MapDocument>()), segments_(std::make_unique<SegmentPlan>(*doc_)) {
  // Registered under the qualified name the signals use, so a region can also travel through a
  // queued connection.
  qRegisterMetaType<CellRegion>("tarnwick::CellRegion");
  doc_->SetObserver(this);
  segments_->SetObserver(this);
}

DocumentModel::~DocumentModel() {
  // The observers are detached before the members are destroyed, so neither can call back into a
  // model that is going away.
  segments_->SetObserver(nullptr);
  doc_->SetObserver(nullptr);
}

QString DocumentModel::UntitledName() { return QStringLiteral("Untitled.map"); }

QString DocumentModel::DisplayName() const {
  if (doc_->SegmentEditing()) return QStringLiteral("%1 (segment window)").arg(ShortName());
  const std::string& file = doc_->MapFileName();
  return file.empty() ? UntitledName() : QFileInfo(QString::fromStdString(file)).fileName();
}

QString DocumentModel::ShortName() const {
  if (doc_->SegmentEditing()) return QString::fromStdString(segments_->TopLeftSegmentName());
  return doc_->MapFileName().empty() ? UntitledName() : QString::fromStdString(FileTitle(doc_->MapFileName()));
}

QString DocumentModel::NameLabel() const {
  if (untitled_) return UntitledName();
  // A map without a file shows the prefix alone.
  const QString name = doc_->SegmentEditing() || !doc_->MapFileName().empty() ? ShortName() : QString();
  // A saved "demo" shows bare and an edited one as "Map Name: demo". A segment window without a
  // file gets the prefix only when modified.
  const bool prefixed = doc_->Modified() || (!doc_->SegmentEditing() && doc_->MapFileName().empty());
  return prefixed ? MapNamePrefix + name : name;
}

void DocumentModel::ShowUntitled() {
  // Call this after the new map's own notifications, since a file name, modified or window change
  // clears the flag.
  untitled_ = true;
  emit namesChanged();
}

void DocumentModel::EndUntitled() {
  if (!untitled_) return;
  untitled_ = false;
  emit namesChanged();
}

void DocumentModel::GiveUpWork() { emit workGivenUp(); }

void DocumentModel::CellsChanged(const CellRegion& region) { emit cellsChanged(region); }

void DocumentModel::MapReplaced() {
  // The order matters: CompareModel closes on the first signal, so the second does not compare the
  // old comparison with a different map.
  emit anotherMap();
  emit mapReplaced();
}

// The paint area follows the size as it follows a new map.
void DocumentModel::SizeChanged() { emit mapReplaced(); }

// A change of what the label names ends "Untitled.map" before the tick.
void DocumentModel::FileNameChanged() {
  untitled_ = false;
  emit fileNameChanged(QString::fromStdString(doc_->MapFileName()));
  emit namesChanged();
}

void DocumentModel::ModifiedChanged(bool modified) {
  untitled_ = false;
  emit modifiedChanged(modified);
  emit namesChanged();
}

void DocumentModel::HistoryChanged() { emit historyChanged(); }

void DocumentModel::PlanChanged() { emit segmentPlanChanged(); }

void DocumentModel::WindowChanged() {
  // Cleared before the signals, so a slot that reads NameLabel gets the segment's name.
  untitled_ = false;
  emit segmentWindowChanged();
  emit namesChanged();
}

}  // namespace tarnwick
