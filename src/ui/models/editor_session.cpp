#include "ui/models/editor_session.h"

#include <QObject>

#include "core/segments/segment_plan.h"
#include "ui/models/document_model.h"
#include "ui/models/region_model.h"
#include "ui/models/tool_controller.h"
#include "ui/models/view_model.h"
#include "ui/models/workspace_model.h"

namespace tarnwick {

EditorSession::EditorSession(std::string startDirectory)
    : map_(std::make_unique<DocumentModel>()),
      view_(std::make_unique<ViewModel>()),
      workspace_(std::make_unique<WorkspaceModel>(std::move(startDirectory))),
      tools_(std::make_unique<ToolController>(map_->Document(), *view_, workspace_->ObjectSets())),
      compare_(std::make_unique<CompareModel>(*map_)),
      regions_(std::make_unique<RegionModel>(*map_, *tools_)) {
  // The status line counts cells of the whole segmented map.
  QObject::connect(map_.get(), &DocumentModel::segmentWindowChanged, tools_.get(), [this] {
    tools_->SetWindowOrigin(map_->Segments().WindowOriginX(), map_->Segments().WindowOriginY());
  });
}

// The models go in the reverse of their making: each before those it holds.
EditorSession::~EditorSession() = default;

}  // namespace tarnwick
