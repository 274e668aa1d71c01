/*
 * Builds an image library and its index as byte strings in memory, then writes them to disk. Each
 * image's start is noted while the library grows, and those positions become the index entries.
 * The header form changes several sizes together: file header 56 or 60 bytes, image header 8 or
 * 12, index header 48 or 52. TQbImages reads with the same sizes, so both sides must change
 * together.
 */
#include "core/imagelib/library_writer.h"

#include <stdexcept>

#include "core/util/file_access.h"
#include "core/util/text_helpers.h"

namespace tarnwick {

namespace {

void PutInt32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutInt16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

// Fills exactly `size` bytes, zero-padded, which keeps the count that follows at offset 44.
void PutTitle(std::string& out, std::size_t size) {
  std::string title = "Tarnwick image library";
  title.resize(size, '\0');
  out += title;
}

}  // namespace

LibraryFiles BuildLibraryFiles(const LibraryPalette& palette, const std::vector<LibraryImage>& images,
                               LibraryHeaderForm form) {
  const bool shortForm = form == LibraryHeaderForm::Short56;
  // In the short form palette entry 0 lies at offset 56, where the reader tests for zero to tell
  // the forms apart; the long form stores 1 there.
  if (shortForm && palette[0] != 0)
    throw std::invalid_argument("the 56-byte header form needs palette entry 0 to be 0");
  LibraryFiles files;
  std::string& qbl = files.Library;
  PutTitle(qbl, 44);
  PutInt32(qbl, static_cast<std::uint32_t>(images.size()));
  PutInt32(qbl, 0);
  PutInt32(qbl, 0);
  if (!shortForm) PutInt32(qbl, 1);
  for (std::uint32_t colour : palette) {
    qbl.push_back(static_cast<char>(colour & 0xFF));
    qbl.push_back(static_cast<char>((colour >> 8) & 0xFF));
    qbl.push_back(static_cast<char>((colour >> 16) & 0xFF));
    qbl.push_back('\0');
  }

  std::vector<std::uint32_t> positions;
  positions.reserve(images.size());
  for (const LibraryImage& image : images) {
    // A zero or negative side needs an empty pixel list and gives a record of header alone. Sides
    // stop at 32767 because the reader takes them as signed 16-bit numbers.
    const std::size_t expected =
        image.Width > 0 && image.Height > 0 ? static_cast<std::size_t>(image.Width) * image.Height : 0;
    if (image.Pixels.size() != expected || image.Width > 32767 || image.Height > 32767)
      throw std::invalid_argument("image pixels do not match its size");
    // Points at the image's header, not its pixels: the first is at 60 + 1024 = 1084 in the long
    // form.
    positions.push_back(static_cast<std::uint32_t>(qbl.size()));
    PutInt16(qbl, static_cast<std::uint16_t>(image.Width));
    PutInt16(qbl, static_cast<std::uint16_t>(image.Height));
    PutInt16(qbl, static_cast<std::uint16_t>(image.OffsetX));
    PutInt16(qbl, static_cast<std::uint16_t>(image.OffsetY));
    if (!shortForm) PutInt32(qbl, 0);
    // Rows go out last first and without padding: a 2 x 2 image 1 2 / 3 4 is stored as 3 4 1 2.
    for (int row = image.Height - 1; row >= 0; --row) {
      const auto* begin = image.Pixels.data() + static_cast<std::size_t>(row) * image.Width;
      qbl.append(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(image.Width));
    }
  }

  std::string& qbx = files.Index;
  PutTitle(qbx, 44);
  PutInt32(qbx, static_cast<std::uint32_t>(positions.size()));
  if (!shortForm) PutInt32(qbx, 0);
  for (std::uint32_t position : positions) PutInt32(qbx, position);
  return files;
}

Result WriteLibrary(const std::filesystem::path& qblPath, const LibraryPalette& palette,
                    const std::vector<LibraryImage>& images, LibraryHeaderForm form) {
  LibraryFiles files;
  // Both files are complete in memory before either is written, so rejected images leave the disk
  // untouched.
  try {
    files = BuildLibraryFiles(palette, images, form);
  } catch (const std::invalid_argument& error) {
    return Result::Failure(error.what());
  }
  const std::filesystem::path indexPath = qblPath.parent_path() / (FileTitle(qblPath.string()) + ".QBX");
  if (Result written = WriteFileAtomically(qblPath, files.Library); !written) return written;
  return WriteFileAtomically(indexPath, files.Index);
}

}  // namespace tarnwick
