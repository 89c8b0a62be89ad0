/*
 * Checks where the engine keeps its data: the default comes from XDG_DATA_HOME, then from HOME,
 * and SetDataDirectory overrides both. The tests steer the default through environment variables,
 * which belong to the whole process, so they must not run beside threads that read them.
 */
#include "engine/platform/DataDirectory.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  ~ScopedEnv() {
    for (auto& [name, value] : _saved) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    // nullopt stands for a variable that was not set, which is different from one set to an empty
    // string.
    _saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    if (value != nullptr) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(DataDirectory, DefaultFollowsXdgDataHomeThenHome) {
  ScopedEnv env;
  env.Set("HOME", "/home/player");
  env.Set("XDG_DATA_HOME", "/data/xdg");
  EXPECT_EQ(DefaultDataDirectory(), fs::path("/data/xdg/boxwind"));
  // A relative path counts as unset, so the result falls back to HOME.
  env.Set("XDG_DATA_HOME", "relative/ignored");
  EXPECT_EQ(DefaultDataDirectory(), fs::path("/home/player/.local/share/boxwind"));
  env.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(DefaultDataDirectory(), fs::path("/home/player/.local/share/boxwind"));
}

TEST(DataDirectory, AnOverrideIsCreatedOnFirstUseAndCanBeCleared) {
  test::TempDir dir;
  ScopedEnv env;
  env.Set("XDG_DATA_HOME", dir.Path().c_str());
  const fs::path chosen = dir / "nested" / "data";
  SetDataDirectory(chosen);
  EXPECT_EQ(DataDirectory(), chosen);
  // The parent "nested" did not exist either, so missing levels are created too.
  EXPECT_TRUE(fs::is_directory(chosen));
  // An empty path clears the override, and the default applies again.
  SetDataDirectory({});
  EXPECT_EQ(DataDirectory(), dir / "boxwind");
  EXPECT_TRUE(fs::is_directory(dir / "boxwind"));
}

}  // namespace
}  // namespace engine
