#pragma once

#include <QStatusBar>

#include "core/tools/tool_state.h"

class QLabel;

namespace tarnwick {

class EditorSession;
class MapPaint;

// The tool and drawing mode in words: a palette click can change the drawing mode while the
// tool bar still shows the same tool, so both are named ("Auto tool · placing object sets"); the
// selection tool, which draws nothing, alone.
QString ToolModeWords(ToolMode tool, DrawMode draw);
// What the next press puts down: "set 3", "tile 57", "small set 2", "Objects2.qbl image 5",
// "a set of 4 entries"; nothing for lights and doors, which ask, and for the selection tool.
QString ChoiceWords(const ToolState& tools);

// The main window's status bar: the cell under the pointer, the tool and drawing mode, what it
// puts down, the zoom and the map size, each kept current from the models' announcements.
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
  QLabel* choice_;
  QLabel* zoom_;
  QLabel* mapSize_;
};

}  // namespace tarnwick
