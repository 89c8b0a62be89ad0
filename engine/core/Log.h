#pragma once
// engine/core/Log.h — the engine's three log channels.
//
// Every line goes to standard error and, once a data directory is known, to "boxwind.log" in it.
// Tests and tools can listen to the channels: a listener sees every line with its channel,
// whatever the output targets are.
#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Channel { Info, Warning, Error };

void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(Channel channel, std::string_view line);

// Opens (appends to) the log file; an empty path closes it. Returns false when it cannot be opened.
bool OpenFile(const std::string& path);
// Standard error output can be muted (tests keep it quiet); listeners and the file still get every line.
void SetStderrEnabled(bool enabled);

using Listener = std::function<void(Channel, std::string_view)>;
int AddListener(Listener listener);   // returns an id for RemoveListener
void RemoveListener(int id);

const char* ChannelName(Channel channel);

}  // namespace engine::log
