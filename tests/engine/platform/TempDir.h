#pragma once
// A fresh directory per test, removed afterwards, and a log listener that collects error lines.
#include <filesystem>
#include <string>
#include <vector>

namespace engine::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::string& name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

// Collects the engine's error and warning lines while alive, and keeps them off standard error.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Errors() const { return _errors; }
  bool AnyErrorContains(const std::string& text) const;

 private:
  int _id;
  std::vector<std::string> _errors;
};

}  // namespace engine::test
