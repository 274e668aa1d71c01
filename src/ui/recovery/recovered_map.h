#pragma once

namespace tarnwick {

class EditorSession;
class MapValue;
struct RecoveryInfo;

// How a recovery file was read.
enum class RecoveredCopy {
  Whole,    // it holds the whole map it says it is
  Damaged,  // it was cut short: what could be read is all there is
};

// Puts a map read from a recovery file in place of the session's, as Open does, but marked
// modified, so that saving it is what the user still has to do. A whole copy takes its map's own
// file name, and a segment window resumes segment editing: its plan file is opened again from
// the plan folder and the window is set where it was, through the plan's own commands (which
// load the segments as saved), before the recovered cells take their place. When the plan or its
// window is no longer the same, the cells stay an ordinary map without a file name. A damaged
// copy is always an ordinary map without a file name, so that a save asks where and never
// replaces the intact file with what is left of the copy. Answers whether segment editing
// resumed.
bool RestoreRecoveredMap(EditorSession& session, MapValue read, const RecoveryInfo& info,
                         RecoveredCopy copy);

}  // namespace tarnwick
