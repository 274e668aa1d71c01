#pragma once

#include <filesystem>

#include "core/util/result.h"

namespace tarnwick {

class EditorSession;
struct RecoveryInfo;

struct RestoreOutcome {
  Result Read = Result::Success();
  // The map was a segment window and segment editing goes on where it was.
  bool SegmentsResumed = false;
};

// Puts a recovered map in place of the session's, as Open does, but marked modified and under
// its own file name, so that saving it is what the user still has to do. A segment window
// resumes segment editing: its plan file is opened again from the plan folder and the window is
// set where it was, through the plan's own commands (which load the segments as saved), before
// the recovered cells take their place. When the plan or its window is no longer the same, the
// cells stay an ordinary map. A recovery file that cannot be read changes nothing.
RestoreOutcome RestoreRecoveredMap(EditorSession& session, const std::filesystem::path& mapPath,
                                   const RecoveryInfo& info);

}  // namespace tarnwick
