#pragma once

// A 999 x 999 map with every layer filled from the libraries' images: the heaviest map an
// export or a read can meet.

#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/util/program_random.h"

namespace tarnwick::bench {

inline void FillWholeMap(MapDocument& doc, ImageLibraries& libraries) {
  doc.NewMap(MapDocument::MaxMapSize, MapDocument::MaxMapSize);
  ProgramRandom random;
  const int tiles = libraries.Tiles().ImageCount();
  const int small = libraries.SmTiles().ImageCount();
  {
    MapEdit edit = doc.BeginEdit("Fill");
    for (int x = 0; x < doc.MapWidth(); ++x)
      for (int y = 0; y < doc.MapHeight(); ++y) {
        if (x % 2 == 0 && y % 2 == 0) edit.SetBigTileBlock(x, y, random.Below(tiles) + 1);
        edit.SetMiddleImage(x, y, random.Below(small) + 1);
        const int library = random.Below(3);
        edit.SetObject(x, y, library * 65535 + random.Below(libraries.Objects(library).ImageCount()) + 1);
      }
  }
  // A map as if read from its file.
  doc.ClearHistory();
  doc.MarkSaved();
}

}  // namespace tarnwick::bench
