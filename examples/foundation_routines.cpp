// foundation_routines: the keyed routine scheduler on the engine's frame loop.
//
// Starts a keyed routine that ticks three times, a do-after-time action and a do-after-condition
// action, then steps a virtual clock until all of them are done. A second start under a taken
// key is refused, as the scheduler promises.
#include <cstdio>

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "foundation/routines/CoroutineController.h"

using TarvoCoroutine::CoroutineController;
using TarvoCoroutine::IfExists;

namespace {

engine::Routine Ticker(int* ticks) {
  for (int i = 0; i < 3; ++i) {
    ++*ticks;
    std::printf("tick %d at %.1f s\n", *ticks, engine::Time::GameTime());
    co_yield engine::WaitForSeconds(0.5f);
  }
}

}  // namespace

int main() {
  // A virtual clock: the example decides how long each frame is, so it runs in no real time.
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  int ticks = 0;
  bool finished = false, delayed = false, conditionMet = false;

  CoroutineController::StartCoroutine(Ticker(&ticks), "ticker", IfExists::Refuse, [&](bool stopped) {
    finished = !stopped;
    std::printf("ticker finished (stopped: %s)\n", stopped ? "yes" : "no");
  });
  // Refused: "ticker" is taken until the routine ends.
  CoroutineController::StartCoroutine(Ticker(&ticks), "ticker");

  CoroutineController::DoAfterGivenTime(1.0f, [&] {
    delayed = true;
    std::printf("one second later\n");
  });
  CoroutineController::DoAfterCondition([&] { return ticks >= 2; },
                                        [&] {
                                          conditionMet = true;
                                          std::printf("two ticks seen\n");
                                        });

  for (int frame = 0; frame < 60 && !(finished && delayed && conditionMet); ++frame) runtime.Step(0.1);
  const bool ok = finished && delayed && conditionMet && ticks == 3;
  std::printf("%s\n", ok ? "all routines done" : "routines did not finish");
  return ok ? 0 : 1;
}
