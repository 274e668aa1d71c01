/*
 * Tells a map from another file by its first 14 bytes, the length byte and the 13 letters after
 * it, reading no further.
 */
#include "core/document/map_title.h"

#include <cerrno>
#include <string>

#include <unistd.h>

#include "core/util/file_access.h"

namespace tarnwick {

bool StartsWithMapTitle(std::string_view bytes) {
  return bytes.size() > MapTitle.size() && static_cast<unsigned char>(bytes[0]) == MapTitle.size() &&
         bytes.substr(1, MapTitle.size()) == MapTitle;
}

bool HasMapTitle(const std::filesystem::path& path) {
  UniqueFd file;
  if (!OpenRegularFile(path, file)) return false;
  std::string head(MapTitle.size() + 1, '\0');
  std::size_t got = 0;
  while (got < head.size()) {
    const ssize_t n = ::read(file.Get(), head.data() + got, head.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // A file that ends early leaves fewer than 14 bytes here, which the size test in
  // StartsWithMapTitle turns down.
  head.resize(got);
  return StartsWithMapTitle(head);
}

}  // namespace tarnwick
