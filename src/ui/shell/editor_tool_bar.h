#pragma once

#include <QWidget>

#include "core/tools/tool_state.h"

class QButtonGroup;
class QToolButton;

namespace tarnwick {

class EditorSession;

// The strip across the top of the main window: the seven tool buttons (one down at a time, kept
// in step with the session's tool), the two zoom buttons and the four segment arrows.
class EditorToolBar : public QWidget {
  Q_OBJECT

 public:
  EditorToolBar(EditorSession& session, QWidget* parent);

  QToolButton* ToolButton(ToolMode mode) const;

 signals:
  void segmentLeftClicked();
  void segmentUpClicked();
  void segmentDownClicked();
  void segmentRightClicked();

 private:
  QToolButton* AddButton(const char* caption, const char* name, const QRect& geometry);

  QButtonGroup* toolButtons_;
};

}  // namespace tarnwick
