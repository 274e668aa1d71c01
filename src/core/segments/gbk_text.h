#pragma once

#include <string>
#include <string_view>

#include "core/util/result.h"

namespace tarnwick {

// Plan files keep their identifier in code page 936 (GBK), the editor holds text as UTF-8.
// Each conversion fails, with `out` left empty, on bytes that are not text of its source
// encoding or on characters the target cannot hold.
Result GbkToUtf8(std::string_view gbk, std::string& out);
Result Utf8ToGbk(std::string_view utf8, std::string& out);

// The longest start of GBK text that is at most `maxBytes` long and does not split a
// two-byte character.
std::string_view CutGbk(std::string_view gbk, std::size_t maxBytes);

}  // namespace tarnwick
