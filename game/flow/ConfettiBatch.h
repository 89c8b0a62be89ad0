#pragma once
// game/flow/ConfettiBatch.h — one burst of a confetti sequence: its particle systems and the pause
// before it plays.
//
// JSON: { "confettis": ["@left", "@right"], "delay": 0.2 }
#include <vector>

#include "engine/core/FieldReader.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace Game::Scripts {

struct ConfettiBatch {
  std::vector<engine::Ref<engine::ParticleSystem>> Confettis;  // played in this order
  float Delay = 0;                                             // scaled seconds before this batch

  void ReadFields(engine::FieldReader& fields) {
    fields.RefList("confettis", Confettis);
    fields.Field("delay", Delay);
  }
};

}  // namespace Game::Scripts
