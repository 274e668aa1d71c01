#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/util/file_access.h"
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

// How much of a file a plan reader takes. The segment window reads the first 24 bytes of any
// file it is given; the command-line tool wants a file of exactly 24 bytes, so that a map or
// another file named by mistake is called what it is instead of being read as a plan.
enum class PlanLength { First24Bytes, Exactly24Bytes };

// Reads a plan file, its name matched whatever its letter case. With Exactly24Bytes a file of
// another size fails as "not a plan file".
Result ReadPlanFile(const std::filesystem::path& path, PlanFile& plan,
                    PlanLength length = PlanLength::First24Bytes);

// The folder a plan's segment files live in: that of the plan file ("." for a bare name).
std::filesystem::path PlanFolderOf(const std::filesystem::path& planPath);

// Writes a plan file through a temporary file that replaces the old one only once complete
// (an existing file whose name differs only in letter case is the one replaced). A refused
// plan writes nothing.
Result WritePlanFile(const std::filesystem::path& path, const PlanFile& plan,
                     SpecialTarget special = SpecialTarget::Refuse);

}  // namespace tarnwick
