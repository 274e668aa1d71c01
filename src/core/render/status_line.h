#pragma once

#include <cstdint>
#include <string>

#include "core/document/map_document.h"

namespace tarnwick {

// The status line for the cell under the pointer: the cell's stored values, or while a
// segment is edited its position in the whole map. A cell outside the grid shows only its
// coordinates.
std::string StatusLineText(const MapDocument& doc, int col, int row, std::int32_t windowOriginX = 0,
                           std::int32_t windowOriginY = 0);

}  // namespace tarnwick
