#pragma once
// game/flow/JenkinsBuffer.h — what the build machine stamped into this build; the debug options
// show it (BuildParameters with one line per comma-separated entry).
namespace Game::Scripts::JenkinsBuffer {

inline constexpr const char* ItemName = "BoxwindAndroid";
inline constexpr const char* BuildNumber = "49";
inline constexpr const char* BuildParameters =
    "Is Debug Mode: false,Is Log Mode: false,Is Local Mode: false,Is App Bundle: True";

}  // namespace Game::Scripts::JenkinsBuffer
