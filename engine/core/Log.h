#pragma once
// engine/core/Log.h — the engine's three log channels.
//
// Every line goes to standard error and, once a data directory is known, to "boxwind.log" in it.
// Tests and tools can listen to the channels: a listener sees every line with its channel,
// whatever the output targets are.
//
// Bounds: a line longer than MaxLineBytes is cut there (a 10 MB value quoted in a debug line
// must not cost 10 MB of disk per start), and the file is rotated: once it reaches its size
// limit it becomes "<file>.1" (replacing the previous one) and a new file starts, so at most
// two files of about that size exist. A failed write (a full disk, a closed pipe) loses only
// the line.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Channel { Info, Warning, Error };

void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(Channel channel, std::string_view line);

inline constexpr std::size_t MaxLineBytes = 64 * 1024;
inline constexpr std::size_t DefaultMaxFileBytes = 5 * 1024 * 1024;

// Opens (appends to) the log file, rotating it first when it is already at its limit; an empty
// path closes it. Returns false when it cannot be opened.
bool OpenFile(const std::string& path, std::size_t maxFileBytes = DefaultMaxFileBytes);
// Standard error output can be muted (tests keep it quiet); listeners and the file still get every line.
void SetStderrEnabled(bool enabled);

using Listener = std::function<void(Channel, std::string_view)>;
int AddListener(Listener listener);  // returns an id for RemoveListener
void RemoveListener(int id);

const char* ChannelName(Channel channel);

}  // namespace engine::log
