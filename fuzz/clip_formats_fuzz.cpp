// The clipboard's two forms of a copied piece: input that decodes, in either form, encoded again
// decodes to the same piece in both forms (the private form to the very same bytes); input that
// does not decode leaves the caller's piece as it was.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/regions/clip_formats.h"
#include "fuzz_support.h"

namespace {

using tarnwick::CellClip;

TARNWICK_FUZZ_CHECK CellClip Untouched() {
  CellClip clip(2, 1);
  tarnwick::MapCell cell{};
  cell.Light = 5;
  clip.Put(1, 0, cell);
  return clip;
}

TARNWICK_FUZZ_CHECK void CheckBothForms(const CellClip& clip) {
  CellClip fromBinary, fromJson;
  if (!tarnwick::DecodeClipBinary(tarnwick::EncodeClipBinary(clip), fromBinary).Ok() || !(fromBinary == clip))
    std::abort();
  if (!tarnwick::DecodeClipJson(tarnwick::EncodeClipJson(clip), fromJson).Ok() || !(fromJson == clip)) std::abort();
}

TARNWICK_FUZZ_CHECK void CheckUntouched(const CellClip& clip) {
  if (!(clip == Untouched())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  CellClip binary = Untouched();
  if (tarnwick::DecodeClipBinary(input, binary).Ok()) {
    if (tarnwick::EncodeClipBinary(binary) != input) std::abort();
    CheckBothForms(binary);
  } else {
    CheckUntouched(binary);
  }

  CellClip json = Untouched();
  if (tarnwick::DecodeClipJson(input, json).Ok()) {
    CheckBothForms(json);
  } else {
    CheckUntouched(json);
  }
  return 0;
}
