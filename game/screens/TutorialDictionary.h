#pragma once
// game/screens/TutorialDictionary.h — the authored hints by kind.
#include "engine/core/Object.h"
#include "foundation/utils/SerializableDictionary.h"
#include "game/screens/TutorialBase.h"
#include "game/screens/TutorialType.h"

namespace Game::Scripts {

class TutorialDictionary : public TarvoUtils::SerializableDictionary<TutorialType, engine::Ref<TutorialBase>> {};

}  // namespace Game::Scripts
