#include "game/flow/ConfettiBehaviour.h"

#include "engine/core/FieldReader.h"
#include "engine/render/ParticleSystem.h"

namespace Game::Scripts {

namespace {

engine::Signal<> launchBeginSignal;
engine::Signal<> launchEndSignal;

// Shorter pauses than this are authoring noise: the batch plays in the same frame.
constexpr float MinimumWaitSeconds = 0.01f;

}  // namespace

engine::Sink<> ConfettiBehaviour::LaunchBegin() { return launchBeginSignal.Sink(); }

engine::Sink<> ConfettiBehaviour::LaunchEnd() { return launchEndSignal.Sink(); }

void ConfettiBehaviour::Launch() { launchBeginSignal.Raise(); }

void ConfettiBehaviour::ReadFields(engine::FieldReader& fields) {
  fields.Field("batches", _batches);
  fields.Field("delayAfterSequence", _delayAfterSequence);
}

void ConfettiBehaviour::OnEnable() {
  _launchBegin = engine::Connect(LaunchBegin(), [this] { OnLaunchBegin(); });
}

void ConfettiBehaviour::OnDisable() { _launchBegin.Reset(); }

void ConfettiBehaviour::OnLaunchBegin() {
  // The component runs no other routine, so stopping all of them stops exactly the sequence.
  StopAllRoutines();
  StartRoutine(LaunchConfettis());
}

engine::Routine ConfettiBehaviour::LaunchConfettis() {
  for (std::size_t i = 0; i < _batches.size(); ++i) {
    const float delay = _batches[i].Delay;
    if (delay > MinimumWaitSeconds) {
      engine::Wait wait = engine::WaitForSeconds(delay);
      co_yield std::move(wait);
    }
    for (const engine::Ref<engine::ParticleSystem>& confetti : _batches[i].Confettis) {
      engine::ParticleSystem* system = confetti.Get();
      if (system == nullptr) continue;  // destroyed with its object; the others still play
      system->Stop();
      system->Clear();
      system->Play();
    }
  }
  if (_delayAfterSequence > MinimumWaitSeconds) {
    engine::Wait wait = engine::WaitForSeconds(_delayAfterSequence);
    co_yield std::move(wait);
  }
  launchEndSignal.Raise();
}

}  // namespace Game::Scripts
