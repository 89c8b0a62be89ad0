/*
 * Keeps one signal per level event at file scope, so raisers and listeners share the same three
 * without holding a reference to each other. Listeners connect through the public sinks, and the
 * private Raise functions forward their arguments unchanged.
 */
#include "game/room/LevelEvents.h"

namespace Game::Scripts {

namespace {
engine::Signal<> runnerEndedSignal;
engine::Signal<bool> levelCompletedSignal;
engine::Signal<bool, float> levelCompleteRequestedSignal;
}  // namespace

engine::Sink<> LevelEvents::RunnerEnded() { return runnerEndedSignal.Sink(); }
engine::Sink<bool> LevelEvents::LevelCompleted() { return levelCompletedSignal.Sink(); }
engine::Sink<bool, float> LevelEvents::LevelCompleteRequested() { return levelCompleteRequestedSignal.Sink(); }

void LevelEvents::RaiseRunnerEnded() { runnerEndedSignal.Raise(); }
void LevelEvents::RaiseLevelCompleted(bool isSuccess) { levelCompletedSignal.Raise(isSuccess); }
void LevelEvents::RaiseLevelCompleteRequested(bool isSuccess, float delay) {
  levelCompleteRequestedSignal.Raise(isSuccess, delay);
}

}  // namespace Game::Scripts
