/*
 * Converts text between UTF-8 and code page 936 through iconv, and cuts code page 936 text to a
 * byte limit. Both conversions go through one helper that opens a converter for the call and hands
 * over its output only once the whole input has converted. The cut looks at raw bytes alone, so it
 * can run before a conversion that would fail on half a character.
 */
#include "core/segments/gbk_text.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace tarnwick {

namespace {

constexpr const char* Gbk = "CP936";
constexpr const char* Utf8 = "UTF-8";

class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : handle_(::iconv_open(to, from)) {}
  ~IconvHandle() {
    if (Ok()) ::iconv_close(handle_);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  // iconv_open reports failure as -1 cast to the handle type, so a null test would not catch it.
  bool Ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return handle_; }

 private:
  iconv_t handle_;
};

Result Convert(const char* to, const char* from, std::string_view in, std::string& out) {
  out.clear();
  IconvHandle converter(to, from);
  if (!converter.Ok()) return Result::Failure(std::string("no converter from ") + from + " to " + to);
  // Either way a character takes at most four bytes for each byte it came from.
  std::string buffer(in.size() * 4, '\0');
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char* outPtr = buffer.data();
  std::size_t outLeft = buffer.size();
  if (::iconv(converter.Get(), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
    // EINVAL means the input stopped partway through a character, which gets its own message
    // because it points to cut text.
    if (errno == EINVAL) return Result::Failure(std::string("the text ends inside a character of ") + from);
    return Result::Failure(std::string("the text holds bytes that are not ") + from + " or characters " + to +
                           " cannot hold");
  }
  // Drops the unused tail: a two-byte character that becomes three bytes of UTF-8 leaves 5 of the
  // 8 buffer bytes over.
  buffer.resize(buffer.size() - outLeft);
  out = std::move(buffer);
  return Result::Success();
}

}  // namespace

Result GbkToUtf8(std::string_view gbk, std::string& out) { return Convert(Utf8, Gbk, gbk, out); }

Result Utf8ToGbk(std::string_view utf8, std::string& out) { return Convert(Gbk, Utf8, utf8, out); }

std::string_view CutGbk(std::string_view gbk, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < gbk.size()) {
    // Bytes 0x81..0xFE lead a two-byte character; every other byte stands alone.
    const auto byte = static_cast<unsigned char>(gbk[end]);
    const std::size_t width = (byte >= 0x81 && byte <= 0xFE) ? 2 : 1;
    if (end + width > maxBytes) break;
    end += width;
  }
  // A lead byte at the very end counts as two, which can put the end one past the text.
  return gbk.substr(0, std::min(end, gbk.size()));
}

}  // namespace tarnwick
