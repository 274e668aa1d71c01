#pragma once

#include <QStatusBar>

#include "core/tools/tool_state.h"

class QLabel;

namespace tarnwick {

class EditorSession;
class MapPaint;

// The tool and drawing mode in words: a palette click can change the drawing mode while the
// tool bar still shows the same tool, so both are named ("Auto tool · placing object sets").
QString ToolModeWords(ToolMode tool, DrawMode draw);

// The main window's status bar: the cell under the pointer, the tool and drawing mode, the
// zoom and the map size, each kept current from the session's announcements.
class EditorStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  EditorStatusBar(EditorSession& session, const MapPaint& paint, QWidget* parent = nullptr);

 private:
  // `x` and `y` are paint-area pixels.
  void ShowPointer(int x, int y);
  void ShowTool();
  void ShowZoom();
  void ShowMapSize();

  EditorSession& session_;
  QLabel* cell_;
  QLabel* tool_;
  QLabel* zoom_;
  QLabel* mapSize_;
};

}  // namespace tarnwick
