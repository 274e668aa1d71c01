/*
 * Passes the commands' questions to the attached dialogs and shows progress in a window made on
 * demand. Both progress calls end in Progress and so share one window, which lives from the first
 * unfinished report until done reaches total.
 */
#include "ui/dialogs/window_command_dialogs.h"

#include <QProgressDialog>

#include "ui/dialogs/map_scroll_dialog.h"
#include "ui/dialogs/map_size_dialog.h"

namespace tarnwick {

namespace {

// Batch conversions of more files than this show their progress.
constexpr int ProgressFileThreshold = 3;

}  // namespace

WindowCommandDialogs::WindowCommandDialogs() = default;

// Defined here, where QProgressDialog is a complete type, as the unique_ptr needs to delete it.
WindowCommandDialogs::~WindowCommandDialogs() = default;

void WindowCommandDialogs::Attach(MapSizeDialog* mapSize, MapScrollDialog* mapScroll, QWidget* progressParent) {
  mapSize_ = mapSize;
  mapScroll_ = mapScroll;
  progressParent_ = progressParent;
}

std::optional<MapSize> WindowCommandDialogs::AskMapSize(std::optional<MapSize> resizing) {
  return mapSize_ != nullptr ? mapSize_->Run(resizing) : std::nullopt;
}

MapShift WindowCommandDialogs::AskMapShift() { return mapScroll_ != nullptr ? mapScroll_->Run() : MapShift{}; }

void WindowCommandDialogs::ShowProgress(int done, int total) {
  if (total <= ProgressFileThreshold) return;
  Progress(QStringLiteral("Converting maps..."), done, total);
}

void WindowCommandDialogs::ShowExportProgress(int done, int total) {
  Progress(QStringLiteral("Saving the overview..."), done, total);
}

void WindowCommandDialogs::Progress(const QString& text, int done, int total) {
  if (done >= total) {
    progress_.reset();
    return;
  }
  // Text and total are taken only when the window is made; later reports just move the bar. The
  // empty QString leaves out the cancel button.
  if (!progress_) {
    progress_ = std::make_unique<QProgressDialog>(text, QString(), 0, total, progressParent_);
    progress_->setWindowModality(Qt::WindowModal);
    // Without this the window would first wait to see whether the work takes long.
    progress_->setMinimumDuration(0);
  }
  // Modal, so this also shows it before the work that follows holds the event loop.
  progress_->setValue(done);
}

}  // namespace tarnwick
