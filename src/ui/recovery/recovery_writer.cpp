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

// The recovery folder is outside input too: the files are replaced at their own names, never
// written through a link or into a FIFO that stands there.
Result WriteRecoveryFiles(const MapValue& copy, const std::string& info, const std::filesystem::path& mapPath,
                          const std::filesystem::path& infoPath) {
  if (Result written = WriteFileAtomicallyNoFollow(infoPath, info); !written) return written;
  std::string bytes;
  if (Result encoded = EncodeMapFile(copy, CurrentOleDate(), bytes); !encoded) return encoded;
  return WriteFileAtomicallyNoFollow(mapPath, bytes);
}

}  // namespace

RecoveryWriter::RecoveryWriter() = default;

RecoveryWriter::~RecoveryWriter() { Wait(); }

bool RecoveryWriter::Start(const MapDocument& doc, std::string info, std::filesystem::path mapPath,
                           std::filesystem::path infoPath, Finished finished) {
  if (busy_) return false;
  Wait();
  copy_ = doc.Map();
  copySettled_ = false;
  busy_ = true;
  try {
    worker_ = std::thread([this, info = std::move(info), mapPath = std::move(mapPath), infoPath = std::move(infoPath),
                           finished] {
      const Result written = WriteRecoveryFiles(copy_, info, mapPath, infoPath);
      copySettled_ = written.Ok();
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

bool RecoveryWriter::Unchanged(const MapDocument& doc) const {
  if (busy_ || !copySettled_) return false;
  const MapValue& copy = copy_;
  if (doc.MapWidth() != copy.MapWidth() || doc.MapHeight() != copy.MapHeight() || doc.XorWord() != copy.XorWord()) return false;
  const int width = std::clamp(doc.MapWidth(), 0, CellGrid::Size);
  const int height = std::clamp(doc.MapHeight(), 0, CellGrid::Size);
  for (int x = 0; x < width; ++x) {
    if (std::memcmp(doc.MapGrid().Column(x), copy.MapGrid().Column(x), static_cast<std::size_t>(height) * sizeof(MapCell)) != 0)
      return false;
  }
  return true;
}

void RecoveryWriter::MarkSettled(const MapDocument& doc) {
  Wait();
  copy_ = doc.Map();
  copySettled_ = true;
}

void RecoveryWriter::ForgetSettled() {
  Wait();
  copySettled_ = false;
}

}  // namespace tarnwick
