/*
 * Hands a copied map to one worker thread at a time and remembers the document revision that needs
 * no write. The atomic busy_ guards copy_ and settledRevision_ between the threads, and the
 * caller's side joins the old worker before it changes either.
 */
#include "ui/recovery/recovery_writer.h"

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
  // The last worker may have cleared busy_ and still be running its callback, and assigning over a
  // joinable thread would end the program.
  Wait();
  copy_ = doc.Map();
  settledRevision_.reset();
  busy_ = true;
  try {
    // The callback is copied, not moved, so that the catch below can still report a thread that
    // did not start.
    worker_ = std::thread([this, revision = doc.Revision(), info = std::move(info), mapPath = std::move(mapPath),
                           infoPath = std::move(infoPath), finished] {
      const Result written = WriteRecoveryFiles(copy_, info, mapPath, infoPath);
      if (written) settledRevision_ = revision;
      // Cleared only after settledRevision_ is set, because Unchanged reads the revision as soon
      // as it sees busy_ false.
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
  return !busy_ && settledRevision_ == doc.Revision();
}

void RecoveryWriter::MarkSettled(const MapDocument& doc) {
  Wait();
  settledRevision_ = doc.Revision();
}

void RecoveryWriter::ForgetSettled() {
  Wait();
  settledRevision_.reset();
}

}  // namespace tarnwick
