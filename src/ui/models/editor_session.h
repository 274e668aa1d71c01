#pragma once

#include <memory>
#include <string>

#include "ui/models/compare_model.h"
#include "ui/models/document_model.h"
#include "ui/models/region_model.h"
#include "ui/models/tool_controller.h"
#include "ui/models/view_model.h"
#include "ui/models/workspace_model.h"

namespace tarnwick {

// The editor's models for the whole run, each announcing its own changes: the map and its
// segment plan, how it is seen, the tools, the selection tool's cells, the workspace, and the
// comparison a compare view holds the map against. The session makes them and the few
// connections between them (the status line counts cells of the whole segmented map); it relays
// nothing and answers nothing. The application creates it before any window and destroys it
// after the last, and every window reaches the models through it.
class EditorSession {
 public:
  // `startDirectory` is the workspace: where the libraries and "Tile.Atr" live.
  explicit EditorSession(std::string startDirectory);
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  DocumentModel& Map() { return *map_; }
  const DocumentModel& Map() const { return *map_; }
  ViewModel& View() { return *view_; }
  const ViewModel& View() const { return *view_; }
  ToolController& Tools() { return *tools_; }
  const ToolController& Tools() const { return *tools_; }
  WorkspaceModel& Workspace() { return *workspace_; }
  const WorkspaceModel& Workspace() const { return *workspace_; }
  CompareModel& Compare() { return *compare_; }
  const CompareModel& Compare() const { return *compare_; }
  RegionModel& Regions() { return *regions_; }
  const RegionModel& Regions() const { return *regions_; }

 private:
  std::unique_ptr<DocumentModel> map_;
  std::unique_ptr<ViewModel> view_;
  std::unique_ptr<WorkspaceModel> workspace_;
  std::unique_ptr<ToolController> tools_;
  std::unique_ptr<CompareModel> compare_;
  std::unique_ptr<RegionModel> regions_;
};

}  // namespace tarnwick
