/*
 * Maps keys to undo and repaint; undo restores the document before the repaint is asked for, and
 * unused keys return false.
 */
#include "core/tools/map_keys.h"

namespace tarnwick {

bool HandleMapKey(MapKey key, bool ctrl, MapDocument& doc, EditorHost& host) {
  switch (key) {
    case MapKey::Z:
    case MapKey::F11:
      if (!ctrl) return false;
      doc.RestoreUndoSnapshot();
      host.RepaintMap();
      return true;
    case MapKey::F5:
      host.RepaintMap();
      return true;
    case MapKey::Other:
      break;
  }
  return false;
}

}  // namespace tarnwick
