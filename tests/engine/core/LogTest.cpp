// The engine log's file stays bounded: long lines are cut, full files rotate.
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The directory name carries the process id, so test processes running at the same time don't
// share files. `dir` must stay declared before `file`, which is built from it; both are set before
// the constructor body creates the directory.
struct LogFileTest : ::testing::Test {
  LogFileTest() {
    engine::log::SetStderrEnabled(false);
    fs::create_directories(dir);
  }
  // The log is closed before its directory is deleted. `remove_all` takes an error code because an
  // exception leaving a destructor would end the test program.
  ~LogFileTest() override {
    engine::log::OpenFile("");
    engine::log::SetStderrEnabled(true);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir = fs::path(::testing::TempDir()) / ("log-file-test-" + std::to_string(getpid()));
  fs::path file = dir / "boxwind.log";
};

TEST_F(LogFileTest, ALongLineIsCutAtACharacterBoundary) {
  ASSERT_TRUE(engine::log::OpenFile(file.string()));
  // One byte is left below the limit, so the two-byte character straddles it. The cut has to fall
  // before that character: its 2 bytes plus 10 * 1024 * 1024 = 10485760 bytes of 'b' make the
  // 10485762 reported as cut.
  std::string value(engine::log::MaxLineBytes - 1, 'a');
  value += "\xC3\xA9";  // a two-byte character across the limit
  value += std::string(10 * 1024 * 1024, 'b');
  std::string heard;
  const int id = engine::log::AddListener([&](engine::log::Channel, std::string_view line) { heard = line; });
  engine::log::Info(value);
  engine::log::RemoveListener(id);
  engine::log::OpenFile("");
  const std::string text = ReadAll(file);
  EXPECT_LT(text.size(), engine::log::MaxLineBytes + 100);
  EXPECT_NE(text.find("[... 10485762 bytes cut]"), std::string::npos) << text.substr(text.size() - 60);
  EXPECT_EQ(text.find("\xC3"), std::string::npos) << "no half character";
  EXPECT_EQ(heard.size() + 1 + 6, text.size()) << "listeners hear the line as written";  // "info: " and "\n"
}

TEST_F(LogFileTest, AFullFileRotatesAndAtMostTwoFilesRemain) {
  constexpr std::size_t limit = 4096;
  const std::string line(100, 'x');
  for (int start = 0; start < 3; ++start) {  // as three runs of the game would
    ASSERT_TRUE(engine::log::OpenFile(file.string(), limit));
    // A written line takes 6 + 101 + 1 = 108 bytes, so one run writes 6480 bytes and passes the
    // 4096 limit by itself.
    for (int i = 0; i < 60; ++i) engine::log::Info(line + std::to_string(start));
    engine::log::OpenFile("");
  }
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    ++files;
    // A file may pass the limit by about one line: 4096 + 100 + 16 leaves room for a last line of
    // 108 bytes.
    EXPECT_LE(fs::file_size(entry.path()), limit + line.size() + 16) << entry.path();
  }
  EXPECT_EQ(files, 2);
  EXPECT_TRUE(fs::exists(dir / "boxwind.log.1"));
  EXPECT_NE(ReadAll(file).find(line + "2"), std::string::npos) << "the newest lines are in the file itself";
}

}  // namespace
