#pragma once

// A map and libraries for comparing ways of repainting the map view: every layer, marks, lights,
// doors and animation in varied patterns, and pictures far larger than a cell.

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/view_state.h"
#include "support/library_fixture.h"
#include "support/map_fixture.h"
#include "support/temp_dir.h"

namespace tarnwick::testing {

class RepaintFixture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t Background = 0xFF203040u;

  // The libraries of WriteRepaintLibraries, opened.
  void OpenLibraries(int lastObjectWidth) {
    WriteRepaintLibraries(dir.Path(), lastObjectWidth);
    (void)libraries.OpenAll(dir.Path());
  }

  // A width x height map whose cells, and `spill` columns and rows beyond it, all hold something.
  void FillMap(int width, int height, int spill) {
    (void)doc->Resize(width, height);
    for (int x = 0; x < width + spill; ++x) {
      for (int y = 0; y < height + spill; ++y) {
        MapCell& cell = *edit->CellAt(x, y);
        cell.BackImage = static_cast<std::uint16_t>(1 + (x * 5 + y * 3) % 12);
        if ((x * y) % 7 != 3) cell.MiddleImage = static_cast<std::uint16_t>(1 + (x * 5 + y * 3) % 57);
        if ((x + y) % 3 != 0) edit->SetObject(x, y, 1 + (x * 3 + y * 7) % 5);
        cell.Light = static_cast<std::uint8_t>((x * 7 + y) % 13 == 0);
        cell.ExtraImage = static_cast<std::uint16_t>((x + y * 5) % 9 == 0);
        if ((x + y) % 11 == 0) cell.FrontImage = static_cast<std::uint16_t>(cell.FrontImage | FrontMark);
        if ((x * 3 + y) % 10 == 0) cell.AniFrame = 3;
        if ((x + 2 * y) % 8 == 0) {
          cell.DoorIndex = static_cast<std::uint8_t>(1 + (x + y) % 5 + ((x % 2) ? DoorCore : 0));
          cell.DoorOffset = static_cast<std::uint8_t>(y % 4);
        }
      }
    }
    edit.Commit();
    view.ShowAttributes = true;
  }

  TempDir dir;
  ImageLibraries libraries;
  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
  OpenEdit edit{*doc};
  ViewState view;
};

}  // namespace tarnwick::testing
