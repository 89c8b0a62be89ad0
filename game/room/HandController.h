#pragma once
// game/room/HandController.h — the player's hands in the room, seen in first person.
//
// Handover from the run: when the player reaches the room the runner places the bought boxes
// (InventoryController::PlaceAllBox) and calls Activate() on this component, which sits on the
// player object (turning its transform turns the view). From then on:
//
//   Hidden ──Activate──▶ Looking (after 2 s) ──tap a box──▶ Fetching ──▶ Cutting ──tape cut──▶
//   Opening ──menu opens──▶ Deciding on a box ──sell / keep / exit──▶ Looking
//   Looking ──tap a shelf item──▶ Deciding on an item ──sell / keep / exit──▶ Looking
//
// Drags turn the view while Looking (and while deciding on a shelf item), and cut the tape while
// Cutting: each downward drag event over a box moves the knife hand a fraction 0.25 ÷ the box's
// Size of the remaining way and shrinks the tape's length by the same fraction; the cut is done
// when the tape is below a tenth of its length. Taps are heard only while the hands are free.
//
// Design decisions
//   - Taps are one subscription that is replaced, never added twice, and a tap while a box or a
//     shelf item is in the hands (or on its way) is ignored, so no tap can start a second fetch.
//   - Everything is a chain of tweens; each link checks that the hand and the box still exist,
//     so a level destroyed mid-chain leaves nothing running.
//   - A shelf item sold goes away once it has shrunk: left standing invisible, it could be tapped
//     and sold again.
//   - Keeping with a full shelf sends the box back as a box: the item stops listening for the
//     decision, so it announces no keep, and the inventory keeps its box record.
//
// JSON: { "type": "HandController", "hand": "@hands", "rightHand": "@right", "leftHand": "@left",
//         "knife": "@knife", "rotateSensitivity": 6000, "rotateYMax": 75, "rotateYMin": -75,
//         "boxPosition": "@carry", "itemPosition": "@show", "fpsCam": "@fpsCam", "cutCam": "@cutCam",
//         "cutParticleTemplate": "Templates/Room/CutSparks" }
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/room/BoxBehaviour.h"
#include "game/room/HandAnimType.h"
#include "game/room/Item.h"

namespace engine {
class Camera;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Game::Scripts {

class HandAnimationController;
class ItemBehaviour;

class HandController : public engine::Component {
 public:
  static constexpr float ShowDelay = 1.0f;  // real seconds before the hands grow in
  static constexpr float ShowDuration = 1.0f;
  static constexpr float ActiveDelay = 2.0f;  // unscaled
  static constexpr float CutParticleInterval = 0.15f;
  static constexpr float CutParticleLifetime = 2.0f;
  static constexpr float CutFractionPerEvent = 0.25f;  // of the remaining way, for a box of Size 1
  static constexpr float CutDoneScale = 0.1f;
  static constexpr float KnifeLift = 0.15f;  // above the tape, world units
  static constexpr float OpenDelay = 0.5f;   // real seconds after the hand came back
  static constexpr float MenuDelay = 2.5f;
  static constexpr float ShelfMessageSize = 75.0f;
  static constexpr glm::vec2 ShelfMessageOffset{75.0f, 300.0f};
  static constexpr const char* ShelfFullMessage = "No place on the shelf";

  void Activate();
  void BringTheBox(BoxBehaviour& box);
  BoxBehaviour* SelectedBoxBehaviour() const { return _selectedBoxBehaviour.Get(); }
  void SetSelectedBoxBehaviour(BoxBehaviour* box) { _selectedBoxBehaviour = box; }

  void OnDragging(glm::vec3 position, glm::vec3 delta);
  void OnPointerDown(glm::vec2 point);
  void OnItemKeep(Item& item);
  void OnItemSell(Item& item);
  void ExitButtonOnClick(Item& item);

  bool IsActive() const { return _isActive; }
  bool IsRotate() const { return _isRotate; }
  bool IsCut() const { return _isCut; }
  bool HearsTaps() const { return _pointerDown.IsConnected(); }
  engine::Transform* SelectedItem() const;
  engine::GameObject* Hand() const { return _hand.Get(); }
  engine::Transform* RightHand() const;
  engine::GameObject* Knife() const { return _knife.Get(); }
  engine::Transform* ItemPosition() const;
  float LastCutParticleTime() const { return _cutParticleTime; }
  // The item of the box last sent back because the shelf was full, until the next fetch.
  const Item* ItemSentBackForFullShelf() const { return _itemSentBack.get(); }

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OpentheBox();
  void SubscribePointerDown();
  void UnsubscribePointerDown() { _pointerDown.Reset(); }
  bool IsBusy() const;
  void Rotate(float deltaX);
  void Cut(glm::vec3 position, glm::vec3 delta);
  void SpawnCutParticle();
  void FinishCut(BoxBehaviour& box);
  void TakeShelfItem(ItemBehaviour& item);
  void KeepBoxItem();
  void LeaveUndecided();  // the exit logic
  void SendBoxBackForFullShelf(BoxBehaviour& box, ItemBehaviour* item);
  void DisposeOfBox(engine::Transform& shrinking, bool killViewTweens);
  engine::GameObject* PickObject(glm::vec2 screenPoint) const;
  engine::Camera* MainCam() const;
  engine::GameObject& BoxRoot(BoxBehaviour& box) const;
  ItemBehaviour* ItemOf(BoxBehaviour& box) const;
  void PlayHands(HandAnimType type);

  // Fetch chain, one link per numbered step.
  void FetchCatch(engine::Ref<BoxBehaviour> box);
  void FetchLift(engine::Ref<BoxBehaviour> box);
  void FetchSetDown(engine::Ref<BoxBehaviour> box);
  void FetchHandsBack(engine::Ref<BoxBehaviour> box);
  void FetchRaiseKnife(engine::Ref<BoxBehaviour> box);

  engine::Ref<engine::GameObject> _hand, _rightHand, _leftHand, _knife;
  float _rotateSensitivity = 6000.0f;
  float _rotateYMax = 75.0f, _rotateYMin = -75.0f;
  engine::Ref<engine::GameObject> _boxPosition, _itemPosition, _fpsCam, _cutCam;
  std::string _cutParticleTemplate;
  bool _isActive = false, _isRotate = false, _isCut = false;
  engine::Ref<BoxBehaviour> _selectedBoxBehaviour;
  engine::Ref<engine::GameObject> _selectedItem;
  engine::Ref<engine::GameObject> _incomingItem;  // a shelf item on its way to the show point
  mutable engine::Ref<engine::Camera> _mainCam;
  glm::vec3 _rightHandDefaultPosition{0.0f}, _leftHandDefaultPosition{0.0f};
  glm::vec3 _knifeDefaultScale{1.0f};
  glm::vec3 _handRootScale{1.0f};
  glm::vec3 _handRootFetchPosition{0.0f};
  engine::Ref<HandAnimationController> _rightHandAnimationController, _leftHandAnimationController;
  engine::Ref<engine::ParticleSystem> _cutParticle;
  float _cutParticleTime = -1000.0f;
  engine::Ref<engine::GameObject> _lookItem;
  std::shared_ptr<Item> _itemSentBack;
  engine::Connection _pointerDown;
  std::vector<engine::Connection> _subscriptions;  // held while enabled
};

}  // namespace Game::Scripts
