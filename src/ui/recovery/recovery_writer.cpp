#include "ui/recovery/recovery_writer.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "core/util/file_access.h"

namespace tarnwick {

namespace {

// The cells that a map file holds: the map's columns, each cut to the map's rows.
void CopyMap(const MapDocument& from, MapDocument& to) {
  const int width = std::clamp(from.MapWidth, 0, CellGrid::Size);
  const int height = std::clamp(from.MapHeight, 0, CellGrid::Size);
  for (int x = 0; x < width; ++x)
    std::memcpy(to.MapGrid.Column(x), from.MapGrid.Column(x), static_cast<std::size_t>(height) * sizeof(MapCell));
  to.MapWidth = from.MapWidth;
  to.MapHeight = from.MapHeight;
  to.XorWord = from.XorWord;
}

}  // namespace

RecoveryWriter::RecoveryWriter() : copy_(std::make_unique<MapDocument>()) {}

RecoveryWriter::~RecoveryWriter() { Wait(); }

bool RecoveryWriter::Start(const MapDocument& doc, std::string info, std::filesystem::path mapPath,
                           std::filesystem::path infoPath, Finished finished) {
  if (busy_) return false;
  Wait();
  CopyMap(doc, *copy_);
  lastWriteOk_ = false;
  busy_ = true;
  try {
    worker_ = std::thread([this, info = std::move(info), mapPath = std::move(mapPath), infoPath = std::move(infoPath),
                           finished] {
      Result written = WriteFileAtomically(infoPath, info);
      if (written) written = WriteMapFile(*copy_, mapPath);
      lastWriteOk_ = written.Ok();
      busy_ = false;
      finished(written);
    });
  } catch (const std::system_error& error) {
    busy_ = false;
    finished(Result::Failure(error.what()));
  }
  return true;
}

void RecoveryWriter::Wait() {
  if (worker_.joinable()) worker_.join();
}

bool RecoveryWriter::WroteSameMap(const MapDocument& doc) const {
  if (busy_ || !lastWriteOk_) return false;
  if (doc.MapWidth != copy_->MapWidth || doc.MapHeight != copy_->MapHeight || doc.XorWord != copy_->XorWord) return false;
  const int width = std::clamp(doc.MapWidth, 0, CellGrid::Size);
  const std::size_t columnBytes = static_cast<std::size_t>(std::clamp(doc.MapHeight, 0, CellGrid::Size)) * sizeof(MapCell);
  for (int x = 0; x < width; ++x)
    if (std::memcmp(doc.MapGrid.Column(x), std::as_const(*copy_).MapGrid.Column(x), columnBytes) != 0) return false;
  return true;
}

void RecoveryWriter::ForgetLastWrite() {
  Wait();
  lastWriteOk_ = false;
}

}  // namespace tarnwick
