/*
 * Creates a uniquely named directory under the system's temporary path and deletes it with its
 * content on destruction.
 */
#include "tests/engine/platform/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace engine::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bw-platform-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  _path = pattern;
}

TempDir::~TempDir() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

}  // namespace engine::test
