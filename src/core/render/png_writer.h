#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "core/pixels/surface.h"
#include "core/util/file_access.h"
#include "core/util/result.h"

namespace tarnwick {

// How the rows are cut into bands whose colours are gathered, and which are deflated, side by
// side. Each band is its own deflate stream, primed with the end of the band before and ended
// on a byte boundary, so that the bands join into the one zlib stream a PNG holds. The bytes
// written depend on the band size alone, never on the number of threads.
struct PngBanding {
  int BandRows = 0;  // 0: about a mebibyte of rows a band
  int Threads = 0;   // 0: one a processor
};

// A PNG deflated by zlib. A picture of at most 256 colours is written with a palette (one byte
// per pixel, rows unfiltered), others as 8-bit RGB with each row's filter chosen by the usual
// smallest-sum guess. Rows are deflated as they are made: no second copy of the picture. A PNG
// holds at least one pixel: a picture 0 pixels wide or high gives no bytes.
std::string EncodePng(const Surface& surface, const PngBanding& banding = {});
// The same bytes, handed to `sink` a chunk at a time, on the calling thread. A picture without
// pixels is refused before anything is written.
Result StreamPng(const Surface& surface, const ByteSink& sink, const PngBanding& banding = {});

// Returns once rows [0, end) of a picture being drawn are final.
using PngRowsDrawn = std::function<void(int end)>;

struct DrawnPngResult {
  Result Written;
  // The palette lacked a pixel's colour: what was written is no PNG of the picture, which is
  // then to be written by StreamPng once it is drawn whole.
  bool OutsidePalette = false;
};

// The same for a picture still being drawn, whose colours are known beforehand: `palette`, at
// most 256 colours in the order the PLTE chunk lists them, holds every pixel's colour. Each band
// is deflated as soon as `drawn` says its rows are final, so that the drawing and the deflating
// share the processors. Every pixel is checked against the palette; an empty palette or one of
// more than 256 colours writes nothing. The drawing may go on after it answers.
DrawnPngResult StreamDrawnPng(const Surface& surface, std::span<const std::uint32_t> palette,
                              const PngRowsDrawn& drawn, const ByteSink& sink, const PngBanding& banding = {});

// Writes it through a temporary file and a rename; a FIFO or a device as the target is refused,
// or written straight through, as `special` says.
Result WritePngFile(const Surface& surface, const std::filesystem::path& path,
                    SpecialTarget special = SpecialTarget::Refuse);

}  // namespace tarnwick
