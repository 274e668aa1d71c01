#pragma once

#include <vector>

#include <QWidget>

#include "core/tools/tool_state.h"

class QButtonGroup;
class QToolButton;

namespace tarnwick {

class EditorSession;

// The strip across the top of the main window: the seven tool buttons (one down at a time, kept
// in step with the session's tool), the two zoom buttons and the four segment arrows, where the
// design puts them. Narrower than that, it grows by a row for each group of buttons that no
// longer fits (the last tools; the zoom buttons with the arrows), so that every button stays
// whole and none covers another.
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

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // A button and where the design puts it; `group` moves with it to a row of their own.
  struct Placed {
    QToolButton* button;
    QRect designed;
    int group;
  };

  QToolButton* AddButton(const char* caption, const char* name, const QRect& geometry, int group);
  void LayOutButtons(int width);

  QButtonGroup* toolButtons_;
  std::vector<Placed> placed_;
};

}  // namespace tarnwick
