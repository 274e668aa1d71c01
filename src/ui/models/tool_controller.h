#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QObject>
#include <QString>

#include "core/document/editor_host.h"
#include "core/tools/mouse_dispatch.h"
#include "core/tools/tool_state.h"
#include "core/util/program_random.h"

namespace tarnwick {

class MapDocument;
class ObjectSetList;
class ViewModel;

// The light and door questions of the placement tools, as the dialogs answer them.
class PlacementQuestions {
 public:
  virtual ~PlacementQuestions() = default;
  // The light dialog, opened on `value`: the number typed, however it was closed.
  virtual std::int32_t AskLight(std::int32_t value) = 0;
  // The door dialog: false when not closed with OK; otherwise both hold the typed values.
  virtual bool AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) = 0;
};

// What the tools do and with what: the tool mode, the drawing mode and the palettes' choices,
// the program's generator and the mouse dispatch over the map. Every choice is announced. It is
// the tools' host too: their status text and preview moves are announced, a beep sounds, and
// the placement questions go to the dialogs.
class ToolController : public QObject, public EditorHost {
  Q_OBJECT

 public:
  // Big tiles, tile set 0, until the main window selects Normal when first shown.
  ToolController(MapDocument& doc, ViewModel& view, const ObjectSetList& sets, QObject* parent = nullptr);
  ~ToolController() override;

  const ToolState& State() const { return tools_; }
  MouseDispatch& Dispatch() { return *dispatch_; }
  // Not owned; without them the light keeps its value and the door dialog counts as cancelled.
  void SetPlacementQuestions(PlacementQuestions* questions) { questions_ = questions; }

  void SetToolMode(ToolMode mode);
  void SetDrawMode(DrawMode mode);
  void SelectTileSet(std::int32_t set);
  void SelectSmallTileSet(std::int32_t set);
  // The tile of "Tiles" and the ObjectNumber of "Objects", -1 for none.
  void ChooseTile(std::int32_t tile);
  void ChooseObject(std::int32_t objectNumber);
  // A click in "Object Sets": sets are placed, and the preview shows the row's set's footprint.
  void ChooseObjectSet(int row);
  // The set window's current row, after a click or a change of the list: the tools place a
  // copy of its set.
  void FollowObjectSetRow(int row);
  // The map position of the segment window's top-left cell, for the status line.
  void SetWindowOrigin(std::int32_t x, std::int32_t y);
  // Options > Paint While Dragging: a plain drag paints as a Ctrl-drag does.
  void SetPaintWhileDragging(bool on);

  // EditorHost
  void ShowStatus(const std::string& text) override;
  void PreviewChanged() override;
  void Beep() override;
  void DragNeedsCtrl() override;
  std::int32_t AskLight(std::int32_t value) override;
  bool AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) override;

 signals:
  void toolModeChanged(tarnwick::ToolMode mode);
  void drawModeChanged(tarnwick::DrawMode mode);
  // What the next press puts down changed: a tile set, a small-tile set, a tile, an object, or
  // the object set (chosen, or changed in the list while chosen).
  void choiceChanged();
  void statusChanged(const QString& text);
  // A drag painted nothing for want of Ctrl.
  void dragNeedsCtrl();

 private:
  ToolState tools_;
  ProgramRandom random_;
  ViewModel& view_;
  const ObjectSetList& sets_;
  std::unique_ptr<MouseDispatch> dispatch_;
  PlacementQuestions* questions_ = nullptr;
};

}  // namespace tarnwick
