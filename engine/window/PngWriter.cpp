/*
 * Checks a bottom-up RGBA buffer against its stated size, flips the rows and hands them to
 * stb_image_write, reporting failure through the error string.
 */
#include "engine/window/PngWriter.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>
#include <stb_image_write.h>

namespace engine {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
                      std::string* error) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // A non-positive width is rejected before the wrapped row value is used.
  if (width <= 0 || height <= 0 || rgba.size() != row * static_cast<std::size_t>(height)) {
    *error = fmt::format("Screenshot '{}': no {}x{} image to write", path, width, height);
    return false;
  }
  // PNG rows run top to bottom.
  std::vector<unsigned char> flipped(rgba.size());
  // With height 3, output row 0 comes from input row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                rgba.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  // Cleared so that an older failure's errno is not reported as this one's.
  errno = 0;
  if (stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) == 0) {
    *error = fmt::format("Screenshot '{}' could not be written: {}", path,
                         errno != 0 ? std::strerror(errno) : "write failed");
    return false;
  }
  return true;
}

}  // namespace engine
