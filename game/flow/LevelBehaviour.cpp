/*
 * Gives a level its optional sky and reports its end. ReadFields loads the material, Initialize
 * applies it and hands control back to the caller, and Complete raises the static Completed event
 * after a delay.
 */
#include "game/flow/LevelBehaviour.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "foundation/routines/CoroutineController.h"
#include "game/flow/ConfettiBehaviour.h"

namespace Game::Scripts {

namespace {
engine::Signal<> startedSignal;
engine::Signal<bool> completedSignal;
}  // namespace

engine::Sink<> LevelBehaviour::Started() { return startedSignal.Sink(); }

engine::Sink<bool> LevelBehaviour::Completed() { return completedSignal.Sink(); }

void LevelBehaviour::ReadFields(engine::FieldReader& fields) {
  const nlohmann::json* value = fields.Raw("skybox");
  if (value == nullptr) return;
  std::string error;
  // A string is a material path, and a failed load is only logged; an inline object that fails is
  // reported as a field error instead.
  if (value->is_string()) {
    _skybox = engine::Material::Load(value->get<std::string>(), &error);
    if (!_skybox) engine::log::Error(error + "; the level keeps the scene's sky");
    return;
  }
  _skybox = engine::Material::FromJson(*value, fields.File(), &error);
  if (!_skybox) fields.Fail("skybox", error);
}

void LevelBehaviour::Initialize(std::function<void()> onInitialized) {
  startedSignal.Raise();
  // Applied before the callback, so the sky is in place when play begins.
  if (_skybox) engine::RenderSettings::SetSkybox(_skybox);
  if (onInitialized) onInitialized();
}

void LevelBehaviour::Complete(bool isSuccess, float delayTime) {
  if (isSuccess) ConfettiBehaviour::Launch();
  // The action captures only the result, so it needs nothing of the level object when it runs.
  TarvoCoroutine::CoroutineController::DoAfterGivenTime(
      delayTime, [isSuccess] { completedSignal.Raise(isSuccess); }, std::nullopt, TarvoCoroutine::IfExists::Refuse,
      engine::TimeMode::Unscaled);
}

}  // namespace Game::Scripts
