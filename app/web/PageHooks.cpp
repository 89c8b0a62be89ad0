// What the page offers to scripts that look at the game from outside (the browser test, a
// developer at the console): Module._bw_print_save() and friends, each returning plain data.
// Nothing here changes the game; a hook reads what a player could see on the screen or the save.
#include <emscripten.h>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/SettingsJson.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/spline/SplineFollower.h"
#include "game/autoplay/Autoplayer.h"
#include "game/room/HandController.h"
#include "game/runner/SplineMovementController.h"

namespace {

std::string RoomState() {
  using Game::Scripts::HandController;
  HandController* hands =
      engine::Runtime::Exists() ? engine::Runtime::Current().FindObjectOfType<HandController>() : nullptr;
  if (hands == nullptr) return R"({"room":false})";
  glm::vec2 point{};
  engine::Camera* camera = engine::Camera::Main();
  // The hands take a tap only once they are up and free, as HandController::OnPointerDown checks.
  const bool takesTaps =
      hands->IsActive() && hands->HearsTaps() && !hands->IsCut() && hands->SelectedBoxBehaviour() == nullptr;
  const bool tappable = takesTaps && camera != nullptr && Game::Scripts::TappableBox(*camera, point) != nullptr;
  return fmt::format(
      R"({{"room":true,"handsActive":{},"hearsTaps":{},"fetching":{},"cutting":{},"screen":[{},{}],"box":{}}})",
      hands->IsActive(), hands->HearsTaps(), hands->SelectedBoxBehaviour() != nullptr, hands->IsCut(),
      engine::Screen::Width(), engine::Screen::Height(),
      tappable ? fmt::format("[{:.1f},{:.1f}]", point.x, point.y) : std::string("null"));
}

std::string RunState() {
  using Game::Scripts::SplineMovementController;
  SplineMovementController* runner =
      engine::Runtime::Exists() ? engine::Runtime::Current().FindObjectOfType<SplineMovementController>() : nullptr;
  if (runner == nullptr) return R"({"run":false})";
  const engine::SplineFollower* follower = runner->Follower();
  return fmt::format(R"({{"run":true,"lane":{:.3f},"speed":{:.3f},"distance":{:.3f}}})", runner->LaneOffset(),
                     follower != nullptr ? follower->Speed() : 0.0f, follower != nullptr ? follower->Distance() : 0.0f);
}

}  // namespace

// The page's --print-save: every saved entry as one JSON object (Module._bw_print_save(), then
// UTF8ToString). The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bw_print_save() {
  static std::string text;
  text = engine::ToJsonText(engine::Settings().Entries());
  return text.c_str();
}

// Module._bw_storage_flushes(): how many saves have reached IndexedDB so far.
extern "C" EMSCRIPTEN_KEEPALIVE int bw_storage_flushes() { return engine::BrowserStorage::DurableFlushCount(); }

// Module._bw_room_state(): the unboxing room as the player sees it, as JSON: whether the hands
// are up and hear taps, fetch a box or hold the knife, and where on the screen a closed box could
// be tapped now (the hands up and free, the box the first thing under the finger), or null. The point is in the game's pixels ("screen" wide and high), with y
// counted from the bottom as the game counts it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bw_room_state() {
  static std::string text;
  text = RoomState();
  return text.c_str();
}

// Module._bw_run_state(): the run as JSON: where the character stands across the lane, and the
// path follower's speed and distance, or {"run":false} outside a run.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bw_run_state() {
  static std::string text;
  text = RunState();
  return text.c_str();
}
