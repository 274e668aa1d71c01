// The apply script reader, and the presses it reads run on a small map, as "tarnwick-cli apply"
// runs them; the result is encoded as a map file in memory instead of being written.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "cli/apply_script.h"
#include "core/document/map_file.h"
#include "core/render/view_state.h"
#include "core/tools/mouse_dispatch.h"
#include "core/util/program_random.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwick;
  const cli::ScriptParse script = cli::ParseApplyScript({reinterpret_cast<const char*>(data), size});
  if (script.errorLine != 0) {
    if (script.error.empty() || !script.commands.empty()) std::abort();
    // Messages show control characters escaped.
    for (const char c : script.error)
      if (static_cast<unsigned char>(c) < 0x20) std::abort();
    return 0;
  }

  static const auto doc = std::make_unique<MapDocument>();
  doc->ClearGrids();
  doc->MapWidth = 24;
  doc->MapHeight = 18;
  ToolState tools;
  ProgramRandom random;
  NullEditorHost host;
  ViewState view;
  view.ZoomFactor = 1.0;
  MouseDispatch dispatch(ToolContext{*doc, tools, random, host}, view);
  cli::RunApplyScript(script.commands, cli::ScriptTarget{dispatch, tools, host});
  std::string bytes;
  if (!EncodeMapFile(*doc, 0.0, bytes)) std::abort();
  return 0;
}
