// The tests' PNG reader is the oracle of every PNG test: a file damaged anywhere must not read.

#include "support/png_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <zlib.h>

#include "core/render/png_writer.h"

namespace tarnwick {
namespace {

// One chunk taken apart. Length and CRC are left out because FileOf works both out anew, so a case
// may change Data freely and the chunk around it still fits.
struct Chunk {
  std::string Type;
  std::string Data;
};

// The chunks of a sound file, in order.
std::vector<Chunk> ChunksOf(const std::string& png) {
  std::vector<Chunk> chunks;
  // The chunks start after the 8 bytes of the signature. Each is 12 bytes and its data: 4 each for
  // length, type and CRC. IHDR with its 13 bytes thus runs from 8 to 33.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = testing::PngBig32(png, at);
    chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
    at += 12 + length;
  }
  return chunks;
}

void PutBig32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift & 0xFF));
}

// The chunks as a file, each with its right CRC.
std::string FileOf(const std::vector<Chunk>& chunks) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  for (const Chunk& chunk : chunks) {
    PutBig32(png, static_cast<std::uint32_t>(chunk.Data.size()));
    // The CRC covers type and data but not the length.
    const std::string typed = chunk.Type + chunk.Data;
    png += typed;
    PutBig32(png, static_cast<std::uint32_t>(
                      ::crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
  }
  return png;
}

// The rows the IDAT chunks hold, inflated; and a file of the same chunks holding `rows` instead.
std::string RowsOf(const std::vector<Chunk>& chunks) {
  // One zlib stream may be split over several IDAT chunks at any byte, so their data is joined
  // before inflating.
  std::string deflated;
  for (const Chunk& chunk : chunks)
    if (chunk.Type == "IDAT") deflated += chunk.Data;
  // Ample room for the test's picture, 20 rows of 51 bytes. uncompress is given the room in `size`
  // and puts the real length there.
  std::string rows(std::size_t{1} << 20, '\0');
  uLongf size = static_cast<uLongf>(rows.size());
  EXPECT_EQ(::uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(deflated.data()),
                         static_cast<uLong>(deflated.size())),
            Z_OK);
  rows.resize(size);
  return rows;
}
std::vector<Chunk> WithRows(std::vector<Chunk> chunks, const std::string& rows) {
  std::string deflated(::compressBound(static_cast<uLong>(rows.size())), '\0');
  uLongf size = static_cast<uLongf>(deflated.size());
  EXPECT_EQ(::compress(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
                       static_cast<uLong>(rows.size())),
            Z_OK);
  deflated.resize(size);
  std::vector<Chunk> out;
  // The new stream goes where the first IDAT stood; clearing it there makes any later IDAT drop
  // out.
  for (Chunk& chunk : chunks) {
    if (chunk.Type == "IDAT") {
      if (!deflated.empty()) out.push_back({"IDAT", deflated});
      deflated.clear();
    } else {
      out.push_back(std::move(chunk));
    }
  }
  return out;
}

std::vector<Chunk>::iterator Find(std::vector<Chunk>& chunks, const std::string& type) {
  // Gives end() when no chunk has the type. The cases below use the iterator unchecked, so ask
  // only for chunks the picture has.
  return std::find_if(chunks.begin(), chunks.end(), [&](const Chunk& chunk) { return chunk.Type == type; });
}

TEST(PngReaderTest, AFileDamagedAnywhereDoesNotRead) {
  // 40 colours: a palette, with every index in use.
  Surface picture(50, 20);
  // x + y reaches 49 + 19 = 68, so all 40 remainders occur, and their multiples of 0x030507 stay
  // below 2^24, clear of the alpha byte.
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      picture.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>((x + y) % 40) * 0x030507u;
  const std::string sound = EncodePng(picture);
  // Were the untouched file refused, the cases below would pass without testing their damage.
  ASSERT_EQ(testing::ReadPng(sound).Error, "");
  const std::vector<Chunk> chunks = ChunksOf(sound);
  ASSERT_EQ(FileOf(chunks), sound) << "the chunks are taken apart and put together again unchanged";
  const std::size_t rowBytes = static_cast<std::size_t>(picture.Width()) + 1;

  struct Case {
    const char* what;
    std::function<std::string()> damage;
  };
  const auto flipped = [&](std::size_t at, char bits) {
    std::string png = sound;
    png[at] ^= bits;
    return png;
  };
  // FileOf gives the changed chunks right CRCs, so the reader has to notice the damage itself.
  const auto withChunks = [&](const std::function<void(std::vector<Chunk>&)>& change) {
    std::vector<Chunk> changed = chunks;
    change(changed);
    return FileOf(changed);
  };
  // One layer deeper: the rows are deflated afresh, so the stream's check sum and the CRCs fit and
  // only the rows are wrong.
  const auto withRows = [&](const std::function<void(std::string&)>& change) {
    std::string rows = RowsOf(chunks);
    change(rows);
    return FileOf(WithRows(chunks, rows));
  };
  // IHDR's CRC begins at 8 for the signature, 8 for length and type and 13 for data: byte 29. The
  // short palette keeps 39 colours, 117 bytes, while pixels still use index 39. PNG defines row
  // filters 0 to 4, so 5 is unknown.
  const Case cases[] = {
      {"a byte of the image data changed, its CRC not", [&] { return flipped(sound.find("IDAT") + 20, 1); }},
      {"a byte of IHDR's CRC changed", [&] { return flipped(8 + 8 + 13, 0x40); }},
      {"cut short", [&] { return sound.substr(0, sound.size() - 20); }},
      {"a byte after the end", [&] { return sound + '\0'; }},
      {"no IEND", [&] { return withChunks([](auto& c) { c.pop_back(); }); }},
      {"no IDAT", [&] { return withChunks([](auto& c) { c.erase(Find(c, "IDAT")); }); }},
      {"the stream's check sum changed",
       [&] { return withChunks([](auto& c) { Find(c, "IDAT")->Data.back() ^= 1; }); }},
      {"bytes after the end of the stream",
       [&] { return withChunks([](auto& c) { Find(c, "IDAT")->Data += std::string("\x03\x00", 2); }); }},
      {"a palette a colour short", [&] { return withChunks([](auto& c) { Find(c, "PLTE")->Data.resize(39 * 3); }); }},
      {"a row's filter unknown", [&] { return withRows([&](std::string& rows) { rows[3 * rowBytes] = 5; }); }},
      {"a row short", [&] { return withRows([&](std::string& rows) { rows.resize(rows.size() - rowBytes); }); }},
      {"a row too many", [&] { return withRows([&](std::string& rows) { rows.append(rowBytes, '\0'); }); }},
      {"a width of 0", [&] { return withChunks([](auto& c) { c.front().Data.replace(0, 4, std::string(4, '\0')); }); }},
  };
  for (const Case& c : cases) {
    const testing::PngPicture read = testing::ReadPng(c.damage());
    EXPECT_NE(read.Error, "") << c.what;
    EXPECT_TRUE(read.Pixels.empty()) << c.what;
  }
}

}  // namespace
}  // namespace tarnwick
