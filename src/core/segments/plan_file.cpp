/*
 * Converts plans to and from their 24 bytes, and reads and writes them as files. Reading runs from
 * ReadPlanFile into ParsePlanBytes, writing from WritePlanFile through PlanBytes before the target
 * is touched. Both directions put the identifier through PrepareIdentifier and the counts through
 * CheckPlanCounts. Results are built in locals and moved out last, so a failed parse leaves the
 * caller's plan alone.
 */
#include "core/segments/plan_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "core/segments/gbk_text.h"
#include "core/segments/segment_names.h"
#include "core/segments/segment_io.h"
#include "core/util/file_access.h"

namespace tarnwick {

namespace {

constexpr std::size_t IdentOffset = 1;
constexpr std::size_t ColsOffset = 16;
constexpr std::size_t RowsOffset = 20;

std::int32_t GetI32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Each byte goes through unsigned char because a negative char would be sign-extended and set
  // the higher bits. Bytes 2C 01 00 00 give 0x2C + 0x100 = 300.
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return static_cast<std::int32_t>(value);
}

void PutI32(std::string& bytes, std::size_t at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

}  // namespace

Result ParsePlanBytes(std::string_view bytes, PlanFile& plan) {
  if (bytes.size() < PlanFileSize)
    return Result::Failure("the plan file is short: " + std::to_string(bytes.size()) + " of 24 bytes");
  // The length byte is taken as unsigned, so 200 stays 200 and is then cut to 15. The identifier
  // therefore never reaches the column count at offset 16.
  const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[0]), MaxIdentifierBytes);
  std::string stored;
  if (!GbkToUtf8(CutGbk(bytes.substr(IdentOffset, length), length), stored))
    return Result::Failure("the plan's identifier is not code page 936 text");
  PlanFile read;
  if (Result ident = PrepareIdentifier(stored, read.Ident); !ident) return ident;
  read.Cols = GetI32(bytes, ColsOffset);
  read.Rows = GetI32(bytes, RowsOffset);
  if (Result counts = CheckPlanCounts(read.Cols, read.Rows); !counts) return counts;
  plan = std::move(read);
  return Result::Success();
}

Result PlanBytes(const PlanFile& plan, std::string& bytes) {
  bytes.clear();
  std::string ident;
  if (Result prepared = PrepareIdentifier(plan.Ident, ident); !prepared) return prepared;
  if (Result counts = CheckPlanCounts(plan.Cols, plan.Rows); !counts) return counts;
  std::string gbk;
  if (Result encoded = Utf8ToGbk(ident, gbk); !encoded) return encoded;
  // Starting from zeros leaves the unused identifier bytes zero: three bytes of text fill offsets
  // 1 to 3, and 4 to 15 stay zero.
  std::string out(PlanFileSize, '\0');
  out[0] = static_cast<char>(gbk.size());
  std::copy(gbk.begin(), gbk.end(), out.begin() + IdentOffset);
  PutI32(out, ColsOffset, plan.Cols);
  PutI32(out, RowsOffset, plan.Rows);
  bytes = std::move(out);
  return Result::Success();
}

Result ReadPlanFile(const std::filesystem::path& path, PlanFile& plan, PlanLength length) {
  UniqueFd file;
  if (Result opened = OpenRegularFile(ResolveCaseInsensitive(path), file); !opened) return opened;
  if (length == PlanLength::Exactly24Bytes) {
    // The size is asked of the open descriptor, so it belongs to the very file that is read below.
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) return Result::Failure(std::strerror(errno));
    if (status.st_size != static_cast<off_t>(PlanFileSize))
      return Result::Failure("not a plan file: it has " + std::to_string(status.st_size) +
                             " bytes, where a plan file has 24");
  }
  std::string bytes;
  if (Result read = ReadFileStart(file, PlanFileSize, bytes); !read) return read;
  return ParsePlanBytes(bytes, plan);
}

std::filesystem::path PlanFolderOf(const std::filesystem::path& planPath) {
  // The segment file functions list this folder too, and an empty path would name no directory.
  return planPath.has_parent_path() ? planPath.parent_path() : std::filesystem::path(".");
}

Result WritePlanFile(const std::filesystem::path& path, const PlanFile& plan, SpecialTarget special) {
  std::string bytes;
  if (Result made = PlanBytes(plan, bytes); !made) return made;
  return WriteFileAtomically(ResolveCaseInsensitive(path), bytes, special);
}

}  // namespace tarnwick
