#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace tarnwick {

// What every reader of one strict JSON form through the parser's events shares: whole numbers
// reach Integer as 64-bit values (larger ones are wrong where they stand), and a text that is no
// JSON fails with "not JSON: " and the parser's reason. A number too large even for a double is
// still a number, so it too is wrong where it stands rather than no JSON.
class StrictJsonSax : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool number_integer(number_integer_t value) override { return Integer(value); }
  bool number_unsigned(number_unsigned_t value) override {
    if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) return Unexpected();
    return Integer(static_cast<std::int64_t>(value));
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) override {
    constexpr int NumberOverflow = 406;
    if (error.id == NumberOverflow) return Unexpected();
    return NotJson(WithoutLibraryTag(error.what()));
  }

  // The parser's message without its "[json.exception...] " tag.
  static std::string WithoutLibraryTag(const std::string& what) {
    const std::size_t tag = what.find("] ");
    if (!what.empty() && what.front() == '[' && tag != std::string::npos) return what.substr(tag + 2);
    return what;
  }

 protected:
  // A whole number where the form is; answers whether to go on.
  virtual bool Integer(std::int64_t value) = 0;
  // Names what the form expected where the parser is; answers false.
  virtual bool Unexpected() = 0;
  // Keeps "not JSON: " and the parser's reason; answers false.
  virtual bool NotJson(const std::string& reason) = 0;
};

}  // namespace tarnwick
