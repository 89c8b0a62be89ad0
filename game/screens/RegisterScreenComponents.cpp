/*
 * Ties each type name that a scene file may use to the component class built for it. The names are
 * plain strings, independent of the C++ class names, and the function has to run before a scene
 * that uses them is loaded.
 */
#include "game/screens/RegisterScreenComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/screens/InGamePanel.h"
#include "game/screens/CurrencyElement.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/LoadingIndicator.h"
#include "game/screens/LoadingPanel.h"
#include "game/screens/DragTutorial.h"
#include "game/screens/HoldTutorial.h"
#include "game/screens/RewardedButtonBehaviour.h"
#include "game/screens/RoomTutorials.h"
#include "game/screens/SuccessWordsElement.h"
#include "game/screens/TapTutorial.h"
#include "game/screens/TutorialController.h"

namespace Game::Scripts {

// To add a screen component, include its header and register it here. Changing a string breaks the
// scene files that still use the old one, while a renamed class can keep its string.
void RegisterScreenComponents() {
  engine::ComponentRegistry::Register<LoadingPanel>("LoadingPanel");
  engine::ComponentRegistry::Register<LoadingIndicator>("LoadingIndicator");
  engine::ComponentRegistry::Register<GameOverPanel>("GameOverPanel");
  engine::ComponentRegistry::Register<CurrencyElement>("CurrencyElement");
  // The header of this class is not included above by name; it comes in through another include,
  // so removing one of those can break this line.
  engine::ComponentRegistry::Register<MovingCoinAnimator>("MovingCoinAnimator");
  engine::ComponentRegistry::Register<InGamePanel>("InGamePanel");
  engine::ComponentRegistry::Register<TutorialController>("TutorialController");
  engine::ComponentRegistry::Register<DragTutorial>("DragTutorial");
  engine::ComponentRegistry::Register<HoldTutorial>("HoldTutorial");
  engine::ComponentRegistry::Register<TapTutorial>("TapTutorial");
  engine::ComponentRegistry::Register<RoomTutorials>("RoomTutorials");
  engine::ComponentRegistry::Register<SuccessWordsElement>("SuccessWordsElement");
  engine::ComponentRegistry::Register<RewardedButtonBehaviour>("RewardedButtonBehaviour");
}

}  // namespace Game::Scripts
