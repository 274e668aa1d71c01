#pragma once

#include <streambuf>

namespace tarnwick::testing {

// A stream buffer that takes nothing, as standard output does on a full disk or once its reader
// has gone.
class RefusingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

}  // namespace tarnwick::testing
