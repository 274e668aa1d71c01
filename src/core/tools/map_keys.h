#pragma once

#include "core/document/editor_host.h"
#include "core/document/map_document.h"

namespace tarnwick {

// The keys the main window handles itself; the window translates its toolkit's keys.
enum class MapKey { Z, F5, F11, Other };

// Ctrl+Z and Ctrl+F11 undo, F5 (with any modifiers) repaints. True when the key was used.
bool HandleMapKey(MapKey key, bool ctrl, MapDocument& doc, EditorHost& host);

}  // namespace tarnwick
