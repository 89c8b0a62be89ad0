/*
 * Sends a log line to standard error, to an append-mode file and to the registered listeners.
 * Write() is the common path: it shortens an overlong line once, so that the outputs agree on the
 * text, and WriteToFile() then counts the bytes and rotates the file at its limit. The functions
 * share one State, in which a null file means that file output is off.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace engine::log {
namespace {

struct State {
  std::FILE* file = nullptr;
  std::string path;
  std::size_t maxFileBytes = DefaultMaxFileBytes;
  std::size_t fileBytes = 0;  // size of the open file
  bool stderrEnabled = true;
  int nextId = 1;
  std::vector<std::pair<int, Listener>> listeners;
};

State& GetState() {
  // Built on first use, so logging already works during static initialization elsewhere.
  static State state;
  return state;
}

// Cut at a character boundary, so the line stays valid UTF-8.
std::string Capped(std::string_view line) {
  // Callers pass only lines longer than MaxLineBytes, so line[cut] exists. If a three-byte
  // character starts at 65535, byte 65536 is a continuation byte and the cut moves back to 65535;
  // a line of 70000 bytes then reports 4465 cut.
  std::size_t cut = MaxLineBytes;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return fmt::format("{} [... {} bytes cut]", line.substr(0, cut), line.size() - cut);
}

bool OpenCurrent(State& s) {
  s.file = std::fopen(s.path.c_str(), "a");
  if (s.file == nullptr) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(s.path, ec);
  // Appending keeps the old content, so its size counts towards the limit.
  s.fileBytes = ec ? 0 : static_cast<std::size_t>(size);
  return true;
}

// The full file becomes "<file>.1"; a failure to rename only means the file grows on.
void Rotate(State& s) {
  if (s.file != nullptr) std::fclose(s.file);
  s.file = nullptr;
  std::error_code ec;
  std::filesystem::rename(s.path, s.path + ".1", ec);
  OpenCurrent(s);
}

void WriteToFile(State& s, Channel channel, std::string_view line) {
  if (s.file == nullptr) return;
  const int written =
      std::fprintf(s.file, "%s: %.*s\n", ChannelName(channel), static_cast<int>(line.size()), line.data());
  std::fflush(s.file);
  // fprintf() returns a negative number on failure, which must not reach the unsigned count.
  if (written > 0) s.fileBytes += static_cast<std::size_t>(written);
  if (s.fileBytes >= s.maxFileBytes) Rotate(s);
}

}  // namespace

const char* ChannelName(Channel channel) {
  switch (channel) {
    case Channel::Info: return "info";
    case Channel::Warning: return "warning";
    case Channel::Error: return "error";
  }
  return "?";
}

void Write(Channel channel, std::string_view text) {
  State& s = GetState();
  // An empty string here means that no cut was needed, and the text is used without a copy.
  const std::string capped = text.size() > MaxLineBytes ? Capped(text) : std::string();
  const std::string_view line = capped.empty() ? text : std::string_view(capped);
  if (s.stderrEnabled) {
    std::fprintf(stderr, "%s: %.*s\n", ChannelName(channel), static_cast<int>(line.size()), line.data());
  }
  WriteToFile(s, channel, line);
  // Copy so that a listener may remove itself while being called.
  auto listeners = s.listeners;
  for (auto& [id, listener] : listeners) listener(channel, line);
}

void Info(std::string_view line) { Write(Channel::Info, line); }
void Warning(std::string_view line) { Write(Channel::Warning, line); }
void Error(std::string_view line) { Write(Channel::Error, line); }

bool OpenFile(const std::string& path, std::size_t maxFileBytes) {
  State& s = GetState();
  if (s.file != nullptr) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  s.path = path;
  s.maxFileBytes = maxFileBytes;
  // An empty path leaves the file null, and WriteToFile() then skips the line.
  if (path.empty()) return true;
  if (!OpenCurrent(s)) return false;
  if (s.fileBytes >= s.maxFileBytes) Rotate(s);
  return s.file != nullptr;
}

void SetStderrEnabled(bool enabled) { GetState().stderrEnabled = enabled; }

int AddListener(Listener listener) {
  State& s = GetState();
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void RemoveListener(int id) {
  auto& listeners = GetState().listeners;
  std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine::log
