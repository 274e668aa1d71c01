#pragma once

// What the fuzz targets and the seed maker share: how an input is laid out for the targets that
// take more than one piece.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

// For a target's own checks: they are left out of the coverage that steers the fuzzer, which
// learns nothing from them, and their loops over every cell or pixel would otherwise cost more
// than the code under test. Kept out of line, so that their bodies stay uninstrumented wherever
// they are called.
#define TARNWICK_FUZZ_CHECK __attribute__((no_sanitize("coverage"), noinline))

namespace tarnwick::fuzz {

// A folder of this process's own, made on first use (in memory when the system has /dev/shm)
// and removed when the process exits.
inline const std::filesystem::path& ProcessFolder() {
  // Plain bytes, not a path object: the removal at exit runs after static objects may be gone.
  static char made[4096];
  static const std::filesystem::path folder = [] {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tarnwick-fuzz-XXXXXX").string();
    if (pattern.size() >= sizeof made || ::mkdtemp(pattern.data()) == nullptr) std::abort();
    pattern.copy(made, pattern.size());
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// An image library input: 4 bytes (little-endian) giving the index's length, the index (QBX),
// then the library (QBL). A length beyond the input takes all that is left.
struct LibraryInput {
  std::string_view Index;
  std::string_view Library;
};

inline LibraryInput SplitLibraryInput(std::string_view input) {
  if (input.size() < 4) return {{}, input};
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(input[i])); };
  const std::size_t indexSize = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
  input.remove_prefix(4);
  const std::size_t taken = indexSize < input.size() ? indexSize : input.size();
  return {input.substr(0, taken), input.substr(taken)};
}

inline std::string JoinLibraryInput(std::string_view index, std::string_view library) {
  std::string input;
  for (int shift = 0; shift < 32; shift += 8) input.push_back(static_cast<char>((index.size() >> shift) & 0xFF));
  input += index;
  input += library;
  return input;
}

// A text helpers input: one byte n, then n % 4 divider characters, then the text.
struct TextInput {
  std::string_view Dividers;
  std::string_view Text;
};

inline TextInput SplitTextInput(std::string_view input) {
  if (input.empty()) return {};
  const std::size_t count = static_cast<unsigned char>(input[0]) % 4;
  input.remove_prefix(1);
  const std::size_t taken = count < input.size() ? count : input.size();
  return {input.substr(0, taken), input.substr(taken)};
}

inline std::string JoinTextInput(std::string_view dividers, std::string_view text) {
  return std::string(1, static_cast<char>(dividers.size())) + std::string(dividers) + std::string(text);
}

}  // namespace tarnwick::fuzz
