#include "ui/recovery/recovered_map.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "core/recovery/recovery_info.h"
#include "core/segments/plan_file.h"
#include "core/segments/segment_plan.h"
#include "ui/commands/document_commands.h"
#include "ui/models/editor_session.h"

namespace tarnwick {

namespace fs = std::filesystem;

namespace {

bool IsPlanFileName(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".mp";
}

// The plan remembers its folder but not its file: any plan file there with the same identifier
// and counts opens the same plan.
std::optional<fs::path> FindPlanFile(const RecoveredSegmentWindow& window) {
  std::vector<fs::path> candidates;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(window.PlanFolder), error)) {
    if (IsPlanFileName(entry.path()) && entry.is_regular_file(error)) candidates.push_back(entry.path());
  }
  std::sort(candidates.begin(), candidates.end());
  for (const fs::path& candidate : candidates) {
    PlanFile plan;
    if (ReadPlanFile(candidate, plan) && plan.Ident == window.Ident && plan.Cols == window.Columns &&
        plan.Rows == window.Rows)
      return candidate;
  }
  return std::nullopt;
}

bool ResumeSegmentWindow(EditorSession& session, const RecoveredSegmentWindow& window) {
  const std::optional<fs::path> planFile = FindPlanFile(window);
  if (!planFile) return false;
  SegmentPlan& plan = session.Map().Segments();
  if (!plan.OpenPlan(*planFile)) return false;
  // Segments that cannot be read are of no matter here: the recovered cells replace them all.
  (void)plan.EditWindow(window.LeftColumn, window.TopRow);
  const bool same = session.Map().Document().SegmentEditing() && plan.LeftColumn() == window.LeftColumn &&
                    plan.TopRow() == window.TopRow && plan.WindowNames() == window.Names;
  if (!same && session.Map().Document().SegmentEditing()) plan.CancelEditing();
  return same;
}

}  // namespace

bool RestoreRecoveredMap(EditorSession& session, MapValue read, const RecoveryInfo& info,
                         RecoveredCopy copy) {
  const bool whole = copy == RecoveredCopy::Whole;
  // The plan's own commands load the window as saved; the recovered cells then replace it.
  const bool resumed = whole && info.Segments && ResumeSegmentWindow(session, *info.Segments);
  MapDocument& doc = session.Map().Document();
  doc.LoadMap(std::move(read));
  doc.SetFileName(whole && !info.Segments ? info.FileName : std::string());
  doc.MarkUnsaved();
  return resumed;
}

}  // namespace tarnwick
