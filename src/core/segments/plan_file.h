#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/util/result.h"

namespace tarnwick {

// Plan files (".mp"), 24 bytes, little-endian: the identifier's length (0..15), 15 bytes of
// identifier in code page 936 (zeros after it), then the segment column and row counts as
// signed 32-bit numbers. Bytes after the 24th are not read.
inline constexpr std::size_t PlanFileSize = 24;

struct PlanFile {
  std::string Ident;  // UTF-8, as PrepareIdentifier leaves it
  std::int32_t Cols = 0;
  std::int32_t Rows = 0;
};

// Reads plan bytes. A length above 15 reads 15 bytes, and a two-byte character cut by the
// length is dropped. Fails on fewer than 24 bytes, on an identifier that is not code page 936
// text or that PrepareIdentifier refuses, and on counts above 900; `plan` is then unchanged.
Result ParsePlanBytes(std::string_view bytes, PlanFile& plan);

// The 24 bytes of a plan. Fails, with `bytes` left empty, on an identifier or counts the
// reader would refuse.
Result PlanBytes(const PlanFile& plan, std::string& bytes);

// Reads a plan file, its name matched whatever its letter case.
Result ReadPlanFile(const std::filesystem::path& path, PlanFile& plan);

// The folder a plan's segment files live in: that of the plan file ("." for a bare name).
std::filesystem::path PlanFolderOf(const std::filesystem::path& planPath);

// Writes a plan file through a temporary file that replaces the old one only once complete
// (an existing file whose name differs only in letter case is the one replaced). A refused
// plan writes nothing.
Result WritePlanFile(const std::filesystem::path& path, const PlanFile& plan);

}  // namespace tarnwick
