#pragma once

#include <cstdint>
#include <vector>

namespace tarnwick {

// 32-bit pixels 0xFFRRGGBB, rows top-down, no padding: the layout of QImage::Format_RGB32,
// so a window can show a Surface without copying it.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, std::uint32_t fill = 0xFFFFFFFFu);

  int Width() const { return width_; }
  int Height() const { return height_; }
  void Resize(int width, int height, std::uint32_t fill = 0xFFFFFFFFu);
  void Fill(std::uint32_t colour);

  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
  std::uint32_t* Data() { return pixels_.data(); }
  const std::uint32_t* Data() const { return pixels_.data(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

inline constexpr std::uint32_t ColourBlack = 0xFF000000u;
inline constexpr std::uint32_t ColourWhite = 0xFFFFFFFFu;

}  // namespace tarnwick
