#include "engine/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine::log {
namespace {

struct State {
  std::FILE* file = nullptr;
  bool stderrEnabled = true;
  int nextId = 1;
  std::vector<std::pair<int, Listener>> listeners;
};

State& GetState() {
  static State state;
  return state;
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

void Write(Channel channel, std::string_view line) {
  State& s = GetState();
  if (s.stderrEnabled) {
    std::fprintf(stderr, "%s: %.*s\n", ChannelName(channel), static_cast<int>(line.size()), line.data());
  }
  if (s.file != nullptr) {
    std::fprintf(s.file, "%s: %.*s\n", ChannelName(channel), static_cast<int>(line.size()), line.data());
    std::fflush(s.file);
  }
  // Copy so that a listener may remove itself while being called.
  auto listeners = s.listeners;
  for (auto& [id, listener] : listeners) listener(channel, line);
}

void Info(std::string_view line) { Write(Channel::Info, line); }
void Warning(std::string_view line) { Write(Channel::Warning, line); }
void Error(std::string_view line) { Write(Channel::Error, line); }

bool OpenFile(const std::string& path) {
  State& s = GetState();
  if (s.file != nullptr) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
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
