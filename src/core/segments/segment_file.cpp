/*
 * Converts a 40 x 40 block of cells to and from segment file bytes, and copies such blocks out of
 * and into the map's grid. Loading lists the folder, reads a block, then puts it into the grid;
 * saving lists the folder, cuts a block, then writes it. A block is the step between grid and file
 * in both directions, so a failed read never reaches the grid.
 */
#include "core/segments/segment_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "core/document/cell_grid.h"
#include "core/segments/plan_file.h"
#include "core/segments/segment_folder.h"
#include "core/util/byte_codecs.h"

namespace tarnwick {

static_assert(std::endian::native == std::endian::little, "cells are copied to and from files as they lie in memory");

namespace {

constexpr char TitleText[] = "Quorvantelish";
// Leaves out the terminating null: 13 characters, stored at bytes 5 to 17 after the length in byte
// 4.
constexpr std::size_t TitleLength = sizeof TitleText - 1;

// Takes 64-bit coordinates so that callers can add a cell offset to any 32-bit corner first:
// 2147483647 + 39 would overflow 32 bits.
bool InCellGrid(std::int64_t x, std::int64_t y) { return x >= 0 && y >= 0 && x < CellGrid::Size && y < CellGrid::Size; }

}  // namespace

Result ParseSegmentBytes(std::string_view bytes, SegmentBlock& block) {
  // Cleared before any check, so that cells the copy does not reach hold no earlier segment's
  // data.
  block = SegmentBlock{};
  if (bytes.size() < SegmentHeaderSize)
    return Result::Failure("the segment header is short: " + std::to_string(bytes.size()) + " of 52 bytes");
  const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint16_t width = GetU16(header);
  const std::uint16_t height = GetU16(header + 2);
  if (width == 0 || height == 0) return Result::Success();
  // Every column is 40 cells whatever the height says; more than 40 columns would spill into
  // the neighbouring segments.
  const std::size_t columns = std::min<std::size_t>(width, SegmentCells);
  const std::string_view body = bytes.substr(SegmentHeaderSize);
  // The smaller of what is there and what the width asks for. A width of 2 asks for 1200 bytes;
  // with 1000 there, the copy fills one column, 26 cells of the next and 10 bytes of the cell
  // after. A width of 50 counts as 40, which is exactly the size of the block.
  const std::size_t count = std::min(body.size(), columns * SegmentColumnBytes);
  std::memcpy(static_cast<void*>(block.Cells.data()), body.data(), count);
  return Result::Success();
}

std::string SegmentBytes(const SegmentBlock& block) {
  std::string bytes(SegmentFileSize, '\0');
  PutU16(bytes.data(), SegmentCells);
  PutU16(bytes.data() + 2, SegmentCells);
  bytes[4] = static_cast<char>(TitleLength);
  std::memcpy(bytes.data() + 5, TitleText, TitleLength);
  std::memcpy(bytes.data() + SegmentHeaderSize, static_cast<const void*>(block.Cells.data()),
              SegmentCells * SegmentColumnBytes);
  return bytes;
}

void CutSegment(const MapValue& map, std::int32_t x, std::int32_t y, SegmentBlock& block) {
  for (int col = 0; col < SegmentCells; ++col) {
    for (int row = 0; row < SegmentCells; ++row) {
      const std::int64_t gx = std::int64_t{x} + col, gy = std::int64_t{y} + row;
      // With x = -5, block columns 0 to 4 come out empty and column 5 takes grid column 0.
      block.At(col, row) = InCellGrid(gx, gy) ? map.MapGrid().At(static_cast<int>(gx), static_cast<int>(gy)) : MapCell{};
    }
  }
}

void PutSegment(CellGrid& grid, std::int32_t x, std::int32_t y, const SegmentBlock& block) {
  for (int col = 0; col < SegmentCells; ++col) {
    for (int row = 0; row < SegmentCells; ++row) {
      const std::int64_t gx = std::int64_t{x} + col, gy = std::int64_t{y} + row;
      if (InCellGrid(gx, gy)) grid.At(static_cast<int>(gx), static_cast<int>(gy)) = block.At(col, row);
    }
  }
}

Result LoadSegmentFile(CellGrid& grid, std::int32_t x, std::int32_t y, const std::filesystem::path& path) {
  SegmentFolder folder;
  if (Result listed = SegmentFolder::List(PlanFolderOf(path), folder); !listed) return listed;
  // The block is 24,000 bytes of cells, held on the heap to spare the stack.
  auto block = std::make_unique<SegmentBlock>();
  if (Result read = folder.Read(path.filename().string(), *block); !read) return read;
  PutSegment(grid, x, y, *block);
  return Result::Success();
}

Result SaveSegmentFile(const MapValue& map, std::int32_t x, std::int32_t y, const std::filesystem::path& path) {
  SegmentFolder folder;
  // The listing comes before the write because Write looks in it for an existing file to replace.
  // A folder that cannot be listed therefore fails the save.
  if (Result listed = SegmentFolder::List(PlanFolderOf(path), folder); !listed) return listed;
  auto block = std::make_unique<SegmentBlock>();
  CutSegment(map, x, y, *block);
  return folder.Write(path.filename().string(), *block);
}

}  // namespace tarnwick
