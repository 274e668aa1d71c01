/*
 * Answers the document commands with the windows handed over in Attach, and shows the progress of
 * a batch conversion. A question whose dialog is not attached gets a neutral answer: no size,
 * which the commands take as a cancel, or a shift of 0, 0.
 */
#include "ui/app/window_command_dialogs.h"

#include <QProgressDialog>

#include "ui/app/map_scroll_dialog.h"
#include "ui/app/map_size_dialog.h"

namespace tarnwick {

namespace {

// Batch conversions of more files than this show their progress.
constexpr int ProgressFileThreshold = 3;

}  // namespace

WindowCommandDialogs::WindowCommandDialogs() = default;

WindowCommandDialogs::~WindowCommandDialogs() = default;

void WindowCommandDialogs::Attach(MapSizeDialog* mapSize, MapScrollDialog* mapScroll, QWidget* progressParent) {
  mapSize_ = mapSize;
  mapScroll_ = mapScroll;
  progressParent_ = progressParent;
}

std::optional<MapSize> WindowCommandDialogs::AskMapSize() {
  return mapSize_ != nullptr ? mapSize_->Run() : std::nullopt;
}

MapShift WindowCommandDialogs::AskMapShift() { return mapScroll_ != nullptr ? mapScroll_->Run() : MapShift{}; }

// With 4 files, done = 0 creates the window, 1 to 3 move its bar and 4 destroys it, so the next
// batch starts with a new one.
void WindowCommandDialogs::ShowProgress(int done, int total) {
  if (total <= ProgressFileThreshold) return;
  if (done >= total) {
    progress_.reset();
    return;
  }
  if (!progress_) {
    // The null cancel text leaves out the cancel button.
    progress_ = std::make_unique<QProgressDialog>(QStringLiteral("Converting maps..."), QString(), 0, total,
                                                  progressParent_);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(0);
  }
  // For a modal window setValue also processes pending events, so it repaints while the conversion
  // loop keeps control.
  progress_->setValue(done);
}

}  // namespace tarnwick
