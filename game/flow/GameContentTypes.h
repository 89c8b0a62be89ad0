#pragma once
// game/flow/GameContentTypes.h — the navigation content keys of the game's own panels.
namespace Game::Scripts::GameContentTypes {

inline constexpr const char* GameOverPanel = "GameOverPanel";
inline constexpr const char* InGamePanel = "InGamePanel";
inline constexpr const char* LoadingPanel = "LoadingPanel";

}  // namespace Game::Scripts::GameContentTypes
