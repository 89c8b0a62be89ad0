#pragma once
// engine/window/PngWriter.h — writes RGBA pixels as a PNG file.
#include <string>
#include <vector>

namespace engine {

class PngWriter {
 public:
  // rgba holds rows from the bottom up, as GL reads them. False with *error naming the file.
  static bool Write(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
                    std::string* error);
};

}  // namespace engine
