/*
 * Records each choice in tools_ and then signals it, so listeners already find the new value in
 * State(). The mouse dispatch is given the same tools_, with this object as its host, and what the
 * tools ask or report comes back through the EditorHost methods, which turn it into signals or
 * pass it to the question dialogs.
 */
#include "ui/models/tool_controller.h"

#include <optional>

#include <QApplication>

#include "core/objects/object_set.h"
#include "core/tools/object_set_choice.h"
#include "ui/models/view_model.h"

namespace tarnwick {

ToolController::ToolController(MapDocument& doc, ViewModel& view, const ObjectSetList& sets, QObject* parent)
    : QObject(parent), view_(view), sets_(sets) {
  // dispatch_ is declared after tools_ and random_, so it is destroyed before them.
  dispatch_ = std::make_unique<MouseDispatch>(ToolServices{doc, tools_, random_, *this}, view.State());
}

ToolController::~ToolController() = default;

void ToolController::SetToolMode(ToolMode mode) {
  tools_.Tool = mode;
  // Sent even when the mode stays the same.
  emit toolModeChanged(mode);
}

void ToolController::SetDrawMode(DrawMode mode) {
  tools_.Draw = mode;
  emit drawModeChanged(mode);
}

void ToolController::SelectTileSet(std::int32_t set) {
  tools_.SelectedTileSet = set;
  emit choiceChanged();
}

void ToolController::SelectSmallTileSet(std::int32_t set) {
  tools_.SelectedSmallTileSet = set;
  emit choiceChanged();
}

void ToolController::ChooseTile(std::int32_t tile) {
  tools_.SelectedTile = tile;
  emit choiceChanged();
}

void ToolController::ChooseObject(std::int32_t objectNumber) {
  tools_.SelectedObject = objectNumber;
  emit choiceChanged();
}

void ToolController::ChooseObjectSet(int row) {
  // The qualified name reaches the free function; the bare one would find this method. It is
  // handed tools_ and the view state, so the draw mode is announced from tools_ afterwards.
  tarnwick::ChooseObjectSet(sets_, row, tools_, view_.State());
  FollowObjectSetRow(row);
  emit drawModeChanged(tools_.Draw);
  view_.PreviewMoved();
}

void ToolController::FollowObjectSetRow(int row) {
  const ObjectSet* set = sets_.GetObjectSet(row);
  // A copy is kept, so later edits of the list do not reach it until this runs again. A row
  // without a set leaves none.
  tools_.CurrentObjectSet = set != nullptr ? std::optional<ObjectSet>(*set) : std::nullopt;
  emit choiceChanged();
}

void ToolController::SetWindowOrigin(std::int32_t x, std::int32_t y) { dispatch_->SetWindowOrigin(x, y); }

void ToolController::SetPaintWhileDragging(bool on) {
  tools_.PaintWhileDragging = on;
}

void ToolController::ShowStatus(const std::string& text) { emit statusChanged(QString::fromStdString(text)); }

void ToolController::PreviewChanged() { view_.PreviewMoved(); }

void ToolController::Beep() { QApplication::beep(); }

void ToolController::DragNeedsCtrl() { emit dragNeedsCtrl(); }

std::int32_t ToolController::AskLight(std::int32_t value) {
  return questions_ != nullptr ? questions_->AskLight(value) : value;
}

bool ToolController::AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) {
  // With no questions set, both arguments stay as they were.
  return questions_ != nullptr && questions_->AskDoor(doorByte, offset);
}

}  // namespace tarnwick
