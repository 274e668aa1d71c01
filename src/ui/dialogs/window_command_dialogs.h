#pragma once

#include <memory>

#include <QString>

#include "ui/commands/command_dialogs.h"

class QProgressDialog;
class QWidget;

namespace tarnwick {

class MapScrollDialog;
class MapSizeDialog;

// The document commands' dialogs as the editor shows them: its own size and scroll windows, and
// a progress window for batch conversions of more than three files and for overview exports. The windows are made after
// the commands, so they are attached once they exist; until then the dialogs answer "cancelled".
class WindowCommandDialogs : public CommandDialogs {
 public:
  WindowCommandDialogs();
  ~WindowCommandDialogs() override;

  void Attach(MapSizeDialog* mapSize, MapScrollDialog* mapScroll, QWidget* progressParent);

  std::optional<MapSize> AskMapSize(std::optional<MapSize> resizing) override;
  MapShift AskMapShift() override;
  void ShowProgress(int done, int total) override;
  void ShowExportProgress(int done, int total) override;

 private:
  MapSizeDialog* mapSize_ = nullptr;
  MapScrollDialog* mapScroll_ = nullptr;
  QWidget* progressParent_ = nullptr;
  void Progress(const QString& text, int done, int total);

  std::unique_ptr<QProgressDialog> progress_;
};

}  // namespace tarnwick
