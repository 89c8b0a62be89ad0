/*
 * Drives the player's hands and view through the handling of a box or a shelf item. A tap on a box
 * starts a chain of tweens, each step launched by the completion of the one before: reach, catch,
 * carry, set down, raise the knife. Drags then cut the band, the box opens, and the menu's keep,
 * sell or exit event ends the round. The flags _isActive, _isRotate and _isCut decide what a drag
 * does, while the selected box and item, with the pointer-down subscription, keep a second tap
 * from starting another round. Callbacks hold objects through Refs, so a destroyed one breaks the
 * chain quietly.
 */
#include "game/room/HandController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "foundation/routines/CoroutineController.h"
#include "game/room/FloatingTextSpawnController.h"
#include "game/room/HandAnimationController.h"
#include "game/room/InputController.h"
#include "game/room/InventoryController.h"
#include "game/room/ItemBehaviour.h"
#include "game/room/ObjectRefs.h"
#include "game/room/RoomBoxLocationController.h"
#include "game/room/RoomPicking.h"
#include "game/room/SellOrKeepMenuBehaviour.h"
#include "game/room/ShelfController.h"

namespace Game::Scripts {
namespace {

constexpr float HandRootToBoxDuration = 1.0f;
constexpr float FaceBoxDuration = 0.5f;
constexpr float CatchDuration = 0.3f;
constexpr float CarryDuration = 1.0f;
constexpr float SetDownDuration = 0.3f;
constexpr float HandRootBackDuration = 0.5f;
constexpr float TurnHandsDuration = 0.2f;
constexpr float HandsBackDuration = 0.3f;
constexpr float KnifeRaiseDuration = 1.0f;
constexpr float KnifeAwayDuration = 0.5f;
constexpr float RightHandBackDuration = 1.0f;
constexpr float ModelShowDelay = 1.0f;
constexpr float ItemRiseDelay = 2.0f;
constexpr float ItemRiseDuration = 1.0f;
constexpr float FaceItemDuration = 0.3f;
constexpr float LookItemDuration = 0.1f;
constexpr float DisposeDuration = 1.0f;
constexpr float ShelfItemToShowDuration = 1.0f;
constexpr float ShelfItemSellDuration = 0.5f;
constexpr float ActivateLocalXDuration = 1.0f;
const glm::vec3 HandsTurned{0.0f, 180.0f, 0.0f};
const glm::vec3 WorldUp{0.0f, 1.0f, 0.0f};
const glm::vec4 ShelfMessageColor{1.0f, 0.0f, 0.0f, 1.0f};

// Yaw as the view limits are written: (-180, 180].
float SignedYaw(float degrees) {
  // 350 becomes -10, and -190 becomes 170. fmod keeps the sign of its input, so a negative
  // remainder is lifted by a full turn before the upper half is folded down.
  float yaw = std::fmod(degrees, 360.0f);
  if (yaw < 0.0f) yaw += 360.0f;
  return yaw >= 180.0f ? yaw - 360.0f : yaw;
}

}  // namespace

void HandController::ReadFields(engine::FieldReader& fields) {
  fields.Ref("hand", _hand);
  fields.Ref("rightHand", _rightHand);
  fields.Ref("leftHand", _leftHand);
  fields.Ref("knife", _knife);
  fields.Field("rotateSensitivity", _rotateSensitivity);
  fields.Field("rotateYMax", _rotateYMax);
  fields.Field("rotateYMin", _rotateYMin);
  fields.Ref("boxPosition", _boxPosition);
  fields.Ref("itemPosition", _itemPosition);
  fields.Ref("fpsCam", _fpsCam);
  fields.Ref("cutCam", _cutCam);
  fields.Field("cutParticleTemplate", _cutParticleTemplate);
}

engine::Transform* HandController::SelectedItem() const { return TransformOf(_selectedItem); }
engine::Transform* HandController::RightHand() const { return TransformOf(_rightHand); }
engine::Transform* HandController::ItemPosition() const { return TransformOf(_itemPosition); }

// Records the rest pose of both hands and the knife's full size before any animation touches them;
// the later steps return to these values. The hand root stays hidden until Activate.
void HandController::Awake() {
  _mainCam = engine::Camera::Main();
  if (engine::GameObject* hand = _hand.Get()) hand->SetActive(false);
  if (engine::Transform* right = RightHand()) {
    _rightHandDefaultPosition = right->LocalPosition();
    _rightHandAnimationController = right->GetGameObject().GetComponentInChildren<HandAnimationController>(true);
  }
  if (engine::Transform* left = TransformOf(_leftHand)) {
    _leftHandDefaultPosition = left->LocalPosition();
    _leftHandAnimationController = left->GetGameObject().GetComponentInChildren<HandAnimationController>(true);
  }
  if (engine::GameObject* knife = _knife.Get()) {
    _knifeDefaultScale = knife->GetTransform().LocalScale();
    _cutParticle = knife->GetComponentInChildren<engine::ParticleSystem>(true);
  }
}

// The list is cleared first so that enabling twice does not leave two handlers per event. The
// handlers capture this directly, which is why OnDisable has to drop them. Pointer-down is kept
// apart from the list, since it is switched off and on during play while these stay.
void HandController::OnEnable() {
  _subscriptions.clear();
  _subscriptions.push_back(
      engine::Connect(InputController::ScaledDragging(), [this](glm::vec3 p, glm::vec3 d) { OnDragging(p, d); }));
  _subscriptions.push_back(
      engine::Connect(SellOrKeepMenuBehaviour::KeepButtonClicked(), [this](Item& item) { OnItemKeep(item); }));
  _subscriptions.push_back(
      engine::Connect(SellOrKeepMenuBehaviour::SellButtonClicked(), [this](Item& item) { OnItemSell(item); }));
  _subscriptions.push_back(
      engine::Connect(SellOrKeepMenuBehaviour::ExitButtonClicked(), [this](Item& item) { ExitButtonOnClick(item); }));
  SubscribePointerDown();
}

// Kills the tweens of the view, the hand root and both hands, and clears the input flags. A later
// OnEnable restores the events, but drags and taps are still refused until _isActive is set again,
// as Activate does after ActiveDelay.
void HandController::OnDisable() {
  _subscriptions.clear();
  UnsubscribePointerDown();
  _lookItem = nullptr;
  engine::tweens::Kill(&GetTransform());
  if (engine::Transform* hand = TransformOf(_hand)) engine::tweens::Kill(hand);
  if (engine::Transform* right = RightHand()) engine::tweens::Kill(right);
  if (engine::Transform* left = TransformOf(_leftHand)) engine::tweens::Kill(left);
  _isCut = _isActive = _isRotate = false;
}

void HandController::SubscribePointerDown() {
  _pointerDown = engine::Connect(InputController::PointerDown(), [this](glm::vec2 point) { OnPointerDown(point); });
}

// While _lookItem is set, a short turn is started each frame, so the view follows an item that is
// itself moving. KeepBoxItem sets it for the flight to the shelf, and DisposeOfBox clears it.
void HandController::Update() {
  if (engine::GameObject* item = _lookItem.Get())
    engine::tweens::LookAtY(GetTransform(), item->GetTransform().Position(), LookItemDuration);
  if (engine::Transform* hand = TransformOf(_hand)) {
    // The hand root may move in its local y and z but is held at x = 0, whatever sideways shift a
    // world-space move gives it; turning the view is what brings it in line with the box.
    glm::vec3 local = hand->LocalPosition();
    local.x = 0.0f;
    hand->SetLocalPosition(local);
  }
}

engine::Camera* HandController::MainCam() const {
  if (_mainCam.Get() == nullptr) _mainCam = engine::Camera::Main();
  return _mainCam.Get();
}

// The object that is moved, parented and destroyed as the box. It is the parent of the
// BoxBehaviour where there is one, because ItemOf expects the item somewhere below that same root.
engine::GameObject& HandController::BoxRoot(BoxBehaviour& box) const {
  engine::GameObject* parent = box.GetGameObject().Parent();
  return parent != nullptr ? *parent : box.GetGameObject();
}

ItemBehaviour* HandController::ItemOf(BoxBehaviour& box) const {
  return BoxRoot(box).GetComponentInChildren<ItemBehaviour>(true);
}

void HandController::PlayHands(HandAnimType type) {
  if (HandAnimationController* right = _rightHandAnimationController.Get()) right->PlayAnimation(type);
  if (HandAnimationController* left = _leftHandAnimationController.Get()) left->PlayAnimation(type);
}

// --- activation and looking around ---

void HandController::Activate() {
  _isRotate = true;
  engine::GameObject* hand = _hand.Get();
  if (hand != nullptr) {
    // Taken before the scale is zeroed, since the delayed tween grows the hands back to it.
    // Activate must not run again while they are still at zero, or zero would be recorded as their
    // size.
    _handRootScale = hand->GetTransform().LocalScale();
    hand->GetTransform().SetLocalScale(glm::vec3(0.0f));
    hand->SetActive(true);
  }
  if (engine::GameObject* cam = _fpsCam.Get()) cam->SetActive(true);
  engine::Ref<HandController> self(this);
  TarvoCoroutine::CoroutineController::DoAfterGivenTime(ShowDelay, [self] {
    HandController* controller = self.Get();
    if (controller == nullptr) return;
    if (engine::Transform* root = TransformOf(controller->_hand))
      engine::tweens::Scale(*root, controller->_handRootScale, ShowDuration)->SetEase(engine::Ease::InOutSine);
  });
  engine::tweens::LocalMoveX(GetTransform(), 0.0f, ActivateLocalXDuration);
  // Drags and taps are refused until this fires. It runs on unscaled time, so a slowed or paused
  // game clock does not hold the controls back.
  engine::tweens::DelayedCall(
      ActiveDelay,
      [self] {
        if (HandController* controller = self.Get()) controller->_isActive = true;
      },
      engine::TimeMode::Unscaled);
}

// The two flags are tested separately, but BringTheBox clears _isRotate before the cut can begin,
// so while a box is being cut a drag moves the knife and leaves the view still.
void HandController::OnDragging(glm::vec3 position, glm::vec3 delta) {
  if (!_isActive) return;
  if (_isRotate) Rotate(delta.x);
  if (_isCut) Cut(position, delta);
}

// The yaw is brought into signed form before clamping because the limits are signed. A yaw read as
// 350 plus a drag worth 5 degrees gives 355, then -5; clamped as 355 it would jump to the upper
// limit.
void HandController::Rotate(float deltaX) {
  engine::Transform& transform = GetTransform();
  glm::vec3 euler = transform.LocalEulerAngles();
  const float yaw = SignedYaw(euler.y + deltaX * _rotateSensitivity * engine::Time::DeltaTime());
  euler.y = std::clamp(yaw, _rotateYMin, _rotateYMax);
  transform.SetLocalEulerAngles(euler);
}

// --- taps ---

bool HandController::IsBusy() const {
  // _incomingItem covers the time a shelf item is still flying towards the view. The callback that
  // clears it also sets _selectedItem, so there is no gap in which a tap could get through.
  return _selectedBoxBehaviour.Get() != nullptr || _selectedItem.Get() != nullptr || _incomingItem.Get() != nullptr;
}

engine::GameObject* HandController::PickObject(glm::vec2 screenPoint) const {
  engine::Camera* camera = MainCam();
  if (camera == nullptr) return nullptr;
  return RoomPicking::Raycast(camera->ScreenPointToRay(screenPoint));
}

void HandController::OnPointerDown(glm::vec2 point) {
  if (!_isActive || _isCut || IsBusy()) return;
  engine::GameObject* hit = PickObject(point);
  if (hit == nullptr) return;
  // A hit is tried as a box first, and the item branch below turns down items that sit in a box,
  // so a packed item cannot be taken as if it stood on the shelf.
  if (auto* box = RoomPicking::Find<BoxBehaviour>(*hit)) {
    box->StopHighLightEffect();
    // Taps stay off until the round ends: DisposeOfBox or LeaveUndecided subscribes again.
    UnsubscribePointerDown();
    BringTheBox(*box);
    ItemBehaviour* item = ItemOf(*box);
    // Items of one catalogue id share their record: a keep of an earlier box of this id marked it
    // a kept item, and the decision on this box must name the box's own record, not a kept one.
    if (item != nullptr && item->SharedItem()) item->SharedItem()->SetIsContainer(true);
    SellOrKeepMenuBehaviour* menu = SellOrKeepMenuBehaviour::Instance();
    // The menu learns its item here but is opened much later, by FinishCut, once the band is cut.
    if (item != nullptr && menu != nullptr) menu->SelectItem(item->SharedItem());
    return;
  }
  if (auto* item = RoomPicking::Find<ItemBehaviour>(*hit); item != nullptr && !RoomPicking::IsInsideABox(*item))
    TakeShelfItem(*item);
}

// Returns before changing anything if there is no place to show the item. Otherwise the item flies
// to that place and becomes the selected one when it arrives, which is also when the menu opens.
void HandController::TakeShelfItem(ItemBehaviour& item) {
  engine::Transform* show = ItemPosition();
  if (show == nullptr) return;
  UnsubscribePointerDown();
  // Must come before the move, because the shelf place is looked up by the position the item has
  // now.
  if (ShelfController* shelf = ShelfController::Instance()) shelf->ReleaseLocation(item.GetTransform().Position());
  _incomingItem = &item.GetGameObject();
  engine::Ref<HandController> self(this);
  engine::Ref<ItemBehaviour> taken(&item);
  // Ends any tween still running on the item, for example one that was bringing it to the shelf,
  // so that it does not pull against the move below.
  engine::tweens::Kill(&item.GetTransform());
  engine::tweens::Move(item.GetTransform(), show->Position(), ShelfItemToShowDuration)
      ->SetEase(engine::Ease::InOutSine)
      .OnComplete([self, taken] {
        HandController* controller = self.Get();
        ItemBehaviour* arrived = taken.Get();
        if (controller == nullptr || arrived == nullptr) return;
        controller->_incomingItem = nullptr;
        controller->_selectedItem = &arrived->GetGameObject();
        // A shelf item's decision names a kept record, whatever a box of the same id last set.
        if (arrived->SharedItem()) arrived->SharedItem()->SetIsContainer(false);
        // The item stays in the saved inventory while it is decided on: a game that quits or is
        // killed now must find it on the shelf again. Selling it removes it.
        if (SellOrKeepMenuBehaviour* menu = SellOrKeepMenuBehaviour::Instance()) {
          menu->SelectItem(arrived->SharedItem());
          menu->Open();
        }
      });
}

// --- fetching the box ---

void HandController::BringTheBox(BoxBehaviour& box) {
  // Prepares the box and starts the fetch chain. The physics body goes kinematic first, so that
  // from here on the tweens alone move the box.
  engine::GameObject& root = BoxRoot(box);
  _itemSentBack.reset();
  if (engine::Rigidbody* body = box.Rb()) body->SetIsKinematic(true);
  // Moves the root to where the box lies, then zeroes the box's own offset. With the root at x = 1
  // and the box at local 3, the box is at 4; the root goes to 4, the box back to local 0, and it
  // still stands at 4. In the opposite order the box would snap to the root at x = 1.
  root.GetTransform().SetPosition(box.GetTransform().Position());
  box.GetTransform().SetLocalPosition(glm::vec3(0.0f));
  if (ItemBehaviour* item = ItemOf(box)) item->RegisterEvents();
  if (RoomBoxLocationController* room = RoomBoxLocationController::Instance()) room->RemoveBox(root.GetTransform());
  // From here IsBusy holds, and the later steps, the menu's decisions and the disposal all find
  // their box through this reference.
  _selectedBoxBehaviour = &box;
  _isRotate = false;
  engine::tweens::LookAtY(GetTransform(), box.GetTransform().Position(), FaceBoxDuration);
  engine::Transform* hand = TransformOf(_hand);
  engine::Transform* catchPoint = box.CatchPoint();
  engine::Ref<BoxBehaviour> fetched(&box);
  // Without hands or a catch point there is nothing to animate, so the chain jumps to its last
  // step and the box can still be opened.
  if (hand == nullptr || catchPoint == nullptr) {
    engine::log::Error(
        "HandController: the hands or the box's catch point are missing; the box is cut where it stands");
    FetchRaiseKnife(fetched);
    return;
  }
  // Remembered in world space; FetchSetDown sends the hand root back here after the box is put
  // down.
  _handRootFetchPosition = hand->Position();
  engine::Ref<HandController> self(this);
  engine::tweens::Move(*hand, catchPoint->Position(), HandRootToBoxDuration)->OnComplete([self, fetched] {
    if (HandController* controller = self.Get()) controller->FetchCatch(fetched);
  });
}

// Both hands move for the same CatchDuration, but the chain hangs on the left one. A missing left
// point is therefore replaced by the hand's present position: the tween goes nowhere but still
// completes and calls FetchLift. A missing right point merely leaves that hand where it is.
void HandController::FetchCatch(engine::Ref<BoxBehaviour> box) {
  BoxBehaviour* fetched = box.Get();
  engine::Transform* right = RightHand();
  engine::Transform* left = TransformOf(_leftHand);
  if (fetched == nullptr || right == nullptr || left == nullptr) return;
  PlayHands(HandAnimType::Catch);
  if (engine::Transform* point = fetched->CatchRightPoint())
    engine::tweens::Move(*right, point->Position(), CatchDuration);
  const glm::vec3 leftTarget =
      fetched->CatchLeftPoint() != nullptr ? fetched->CatchLeftPoint()->Position() : left->Position();
  engine::Ref<HandController> self(this);
  engine::tweens::Move(*left, leftTarget, CatchDuration)->OnComplete([self, box] {
    if (HandController* controller = self.Get()) controller->FetchLift(box);
  });
}

void HandController::FetchLift(engine::Ref<BoxBehaviour> box) {
  BoxBehaviour* fetched = box.Get();
  engine::Transform* hand = TransformOf(_hand);
  engine::Transform* carry = TransformOf(_boxPosition);
  if (fetched == nullptr || hand == nullptr) return;
  // Under the hand root, with its world position kept, the box is carried along by the single move
  // below.
  BoxRoot(*fetched).SetParent(&hand->GetGameObject(), true);
  engine::Ref<HandController> self(this);
  // Without a carry point the hand moves to where it already is, which keeps the chain going after
  // the same delay.
  engine::tweens::Move(*hand, carry != nullptr ? carry->Position() : hand->Position(), CarryDuration)
      ->OnComplete([self, box] {
        if (HandController* controller = self.Get()) controller->FetchSetDown(box);
      });
}

void HandController::FetchSetDown(engine::Ref<BoxBehaviour> box) {
  BoxBehaviour* fetched = box.Get();
  engine::Transform* hand = TransformOf(_hand);
  if (fetched == nullptr || hand == nullptr) return;
  engine::GameObject& root = BoxRoot(*fetched);
  // The box becomes a sibling of this controller before the hands withdraw; left under the hand
  // root it would travel back with them. It sinks to height 0 in 0.3 s, well within the 0.5 s the
  // hand root needs, so it stands on the ground when the next step begins.
  root.SetParent(GetGameObject().Parent(), true);
  engine::tweens::MoveY(root.GetTransform(), 0.0f, SetDownDuration);
  engine::Ref<HandController> self(this);
  engine::tweens::Move(*hand, _handRootFetchPosition, HandRootBackDuration)->OnComplete([self, box] {
    if (HandController* controller = self.Get()) controller->FetchHandsBack(box);
  });
}

// Turns both hands round and returns them to the rest positions recorded in Awake. The turn takes
// 0.2 s and the move 0.3 s, so waiting for the left hand's move covers all four tweens.
void HandController::FetchHandsBack(engine::Ref<BoxBehaviour> box) {
  engine::Transform* right = RightHand();
  engine::Transform* left = TransformOf(_leftHand);
  if (box.Get() == nullptr || right == nullptr || left == nullptr) return;
  engine::tweens::LocalRotate(*right, HandsTurned, TurnHandsDuration);
  engine::tweens::LocalRotate(*left, HandsTurned, TurnHandsDuration);
  engine::tweens::LocalMove(*right, _rightHandDefaultPosition, HandsBackDuration);
  engine::Ref<HandController> self(this);
  engine::tweens::LocalMove(*left, _leftHandDefaultPosition, HandsBackDuration)->OnComplete([self, box] {
    if (HandController* controller = self.Get()) controller->FetchRaiseKnife(box);
  });
}

// Cutting starts when the right hand reaches the band. The knife grows over the same
// KnifeRaiseDuration, so it has its full size by then. If the hand or the band's start point is
// missing, cutting is allowed at once.
void HandController::FetchRaiseKnife(engine::Ref<BoxBehaviour> box) {
  BoxBehaviour* fetched = box.Get();
  if (fetched == nullptr) return;
  if (engine::GameObject* cam = _cutCam.Get()) cam->SetActive(true);
  engine::Ref<HandController> self(this);
  auto startCutting = [self] {
    if (HandController* controller = self.Get()) controller->_isCut = true;
  };
  if (engine::GameObject* knife = _knife.Get()) {
    // Shrunk before it is switched on, so that the knife does not show at full size for a frame.
    knife->GetTransform().SetLocalScale(glm::vec3(0.0f));
    if (HandAnimationController* right = _rightHandAnimationController.Get()) right->PlayAnimation(HandAnimType::Cut);
    knife->SetActive(true);
    engine::tweens::Scale(knife->GetTransform(), _knifeDefaultScale, KnifeRaiseDuration);
  }
  engine::Transform* right = RightHand();
  engine::Transform* start = fetched->BandStartPoint();
  if (right == nullptr || start == nullptr) {
    startCutting();
    return;
  }
  engine::tweens::Move(*right, start->Position() + KnifeLift * WorldUp, KnifeRaiseDuration)->OnComplete(startCutting);
}

// --- cutting and opening ---

void HandController::Cut(glm::vec3 position, glm::vec3 delta) {
  engine::Camera* camera = MainCam();
  if (camera == nullptr) return;
  // The drag position arrives as a share of the screen while picking works in pixels: (0.5, 0.25)
  // on a 1080 by 1920 screen becomes (540, 480).
  const glm::vec2 pixels(position.x * static_cast<float>(engine::Screen::Width()),
                         position.y * static_cast<float>(engine::Screen::Height()));
  engine::GameObject* hit = PickObject(pixels);
  BoxBehaviour* box = hit != nullptr ? RoomPicking::Find<BoxBehaviour>(*hit) : nullptr;
  // The pointer has to be over a box and moving down; a sideways or upward drag does not cut.
  if (box == nullptr || delta.y >= 0.0f) return;
  BoxBehaviour* selected = SelectedBoxBehaviour();
  engine::Transform* band = box->Band();
  engine::Transform* start = box->BandStartPoint();
  engine::Transform* right = RightHand();
  if (selected == nullptr || band == nullptr || start == nullptr || right == nullptr) return;
  if (engine::Time::GameTime() - _cutParticleTime > CutParticleInterval) SpawnCutParticle();
  // The share of the remaining band removed by one drag event, whatever the length of that drag. A
  // larger box takes more events. With a share of 0.1 and a size of 2, t is 0.05, and a band of
  // length 1 shrinks to 0.95, then 0.9025.
  const float t = std::clamp(CutFractionPerEvent / selected->Size(), 0.0f, 1.0f);
  const glm::vec3 target = glm::vec3(start->Position().x, band->Position().y, band->Position().z) + KnifeLift * WorldUp;
  right->SetPosition(glm::mix(right->Position(), target, t));
  band->SetLocalScale(glm::mix(band->LocalScale(), glm::vec3(1.0f, 1.0f, 0.0f), t));
  // Each step removes a part of what is left, so the length nears zero without arriving there; the
  // threshold is what ends the cut.
  if (band->LocalScale().z < CutDoneScale) FinishCut(*box);
}

void HandController::SpawnCutParticle() {
  // Stamped before the effect is built, so the interval between effects also holds when building
  // one fails.
  _cutParticleTime = static_cast<float>(engine::Time::GameTime());
  engine::ParticleSystem* source = _cutParticle.Get();
  // Without a template the knife's own particle system gives a short burst instead. A templated
  // copy is placed beside this controller, so it stays where the cut was made while the knife
  // moves on.
  if (_cutParticleTemplate.empty() || source == nullptr) {
    if (source != nullptr) source->Emit(12);
    return;
  }
  std::string error;
  engine::GameObject* copy = engine::Assets::Instantiate(_cutParticleTemplate, GetGameObject().Parent(), &error);
  if (copy == nullptr) {
    engine::log::Error("HandController: cannot build the cut effect: " + error);
    return;
  }
  copy->GetTransform().SetPosition(source->GetTransform().Position());
  copy->GetTransform().SetRotation(source->GetTransform().Rotation());
  if (auto* particles = copy->GetComponentInChildren<engine::ParticleSystem>(true)) particles->Play();
  engine::Ref<engine::GameObject> spawned(copy);
  engine::tweens::DelayedCall(CutParticleLifetime, [spawned] {
    if (engine::GameObject* object = spawned.Get()) engine::Runtime::Current().Destroy(*object);
  });
}

// Ends the cut and puts the knife away. Clearing _isCut at once makes the drag events that are
// still coming in harmless to the shrinking knife's hand, which is now under a tween.
void HandController::FinishCut(BoxBehaviour& box) {
  if (engine::Transform* band = box.Band()) band->GetGameObject().SetActive(false);
  _isCut = false;
  if (engine::GameObject* cam = _cutCam.Get()) cam->SetActive(false);
  if (engine::GameObject* knife = _knife.Get()) {
    engine::Ref<engine::GameObject> blade(knife);
    engine::tweens::Scale(knife->GetTransform(), 0.0f, KnifeAwayDuration)->OnComplete([blade] {
      if (engine::GameObject* k = blade.Get()) k->SetActive(false);
    });
  }
  engine::Transform* right = RightHand();
  if (right == nullptr) return;
  engine::Ref<HandController> self(this);
  // Opening the box and opening the menu both wait for the hand to be back, and both delays count
  // from that moment, so the menu does not depend on the opening animation having finished.
  engine::tweens::LocalMove(*right, _rightHandDefaultPosition, RightHandBackDuration)->OnComplete([self] {
    HandController* controller = self.Get();
    if (controller == nullptr) return;
    controller->PlayHands(HandAnimType::Idle);
    TarvoCoroutine::CoroutineController::DoAfterGivenTime(OpenDelay, [self] {
      if (HandController* c = self.Get()) c->OpentheBox();
    });
    TarvoCoroutine::CoroutineController::DoAfterGivenTime(MenuDelay, [self] {
      if (self.Get() == nullptr) return;
      if (SellOrKeepMenuBehaviour* menu = SellOrKeepMenuBehaviour::Instance()) menu->Open();
    });
  });
}

// Counted from this call, the model and the foam appear at 1 s, the item rises from 2 s to 3 s,
// and then the view turns to it and it starts to rotate. OutBack carries the item slightly past
// its height before it settles.
void HandController::OpentheBox() {
  BoxBehaviour* box = SelectedBoxBehaviour();
  if (box == nullptr) return;
  box->PlayAnimation(BoxAnimType::OpeningSquish);
  engine::Ref<BoxBehaviour> opened(box);
  TarvoCoroutine::CoroutineController::DoAfterGivenTime(ModelShowDelay, [opened] {
    BoxBehaviour* b = opened.Get();
    if (b == nullptr) return;
    if (ItemBehaviour* item = b->ItemBehaviour()) item->ShowModel(true);
    b->FoamActivate();
  });
  ItemBehaviour* item = ItemOf(*box);
  engine::Transform* show = ItemPosition();
  if (item == nullptr || show == nullptr) return;
  engine::Ref<HandController> self(this);
  engine::Ref<ItemBehaviour> risen(item);
  engine::tweens::MoveY(item->GetTransform(), show->Position().y, ItemRiseDuration)
      ->SetEase(engine::Ease::OutBack)
      .SetDelay(ItemRiseDelay)
      .OnComplete([self, risen] {
        HandController* controller = self.Get();
        ItemBehaviour* shown = risen.Get();
        if (controller == nullptr || shown == nullptr) return;
        if (engine::Transform* point = controller->ItemPosition())
          engine::tweens::LookAtY(controller->GetTransform(), point->Position(), FaceItemDuration);
        RoomPicking::SetSolid(shown->GetGameObject());
        shown->Rotate(true);
      });
}

// --- decisions ---

void HandController::OnItemKeep(Item& /*item*/) {
  // A selected box takes precedence; without one the decision concerns the shelf item on show,
  // which goes back to the shelf, and taps and turning return at once.
  if (SelectedBoxBehaviour() != nullptr) {
    KeepBoxItem();
    return;
  }
  engine::GameObject* item = _selectedItem.Get();
  if (item == nullptr) return;
  if (ShelfController* shelf = ShelfController::Instance()) shelf->PlaceItem(item->GetTransform());
  SubscribePointerDown();
  _selectedItem = nullptr;
  _isRotate = true;
}

// Needs a selected box, which OnItemKeep has checked. The item is placed before the box is
// disposed of, since the place may be refused and the box is then still whole to take it back.
void HandController::KeepBoxItem() {
  BoxBehaviour& box = *SelectedBoxBehaviour();
  ItemBehaviour* item = ItemOf(box);
  if (item == nullptr) return;
  _lookItem = &item->GetGameObject();
  // The menu opens a second before the item has finished rising; a rise still running would
  // pull the item off its shelf place.
  engine::tweens::Kill(&item->GetTransform());
  ShelfController* shelf = ShelfController::Instance();
  if (shelf == nullptr || !shelf->PlaceItem(item->GetTransform())) {
    SendBoxBackForFullShelf(box, item);
    return;
  }
  box.FoamDeactivate();
  // The box shrinks by itself here, unlike in a sale, where the root shrinks with the item in it.
  // By the end of the shrinking the item must have left the root, because DisposeOfBox destroys
  // the root and what is under it.
  DisposeOfBox(box.GetTransform(), true);
}

// Undoes the fetch when the shelf is missing or has no place: the view stops following the item,
// the box returns to the room, and the controls open again. The record kept in _itemSentBack is
// forgotten when the next box is fetched.
void HandController::SendBoxBackForFullShelf(BoxBehaviour& box, ItemBehaviour* item) {
  _lookItem = nullptr;
  // The item goes back into its box unkept: it must not announce a keep after the hand.
  if (item != nullptr) {
    item->UnregisterEvents();
    _itemSentBack = item->SharedItem();
  }
  box.GoRoomPosition();
  LeaveUndecided();
  engine::Transform* hand = TransformOf(_hand);
  // The message appears one step ahead of the hand root, or at the controller itself when there is
  // no hand; the text controller turns this world point into a screen position.
  const glm::vec3 where = hand != nullptr ? hand->Position() + hand->Forward() : GetTransform().Position();
  if (FloatingTextSpawnController* texts = FloatingTextSpawnController::Instance())
    texts->SpawnFloatingText(ShelfFullMessage, where, ShelfMessageOffset, ShelfMessageSize, ShelfMessageColor);
}

// Taps and turning come back when the shrinking ends, not when it starts. With killViewTweens the
// running turn is also killed and _lookItem dropped, so that the view stops following the kept
// item and obeys the player again.
void HandController::DisposeOfBox(engine::Transform& shrinking, bool killViewTweens) {
  engine::Ref<HandController> self(this);
  engine::tweens::Scale(shrinking, 0.0f, DisposeDuration)->OnComplete([self, killViewTweens] {
    HandController* controller = self.Get();
    if (controller == nullptr) return;
    controller->SubscribePointerDown();
    controller->_isRotate = true;
    if (killViewTweens) {
      engine::tweens::Kill(&controller->GetTransform());
      controller->_lookItem = nullptr;
    }
    // The box is read from the member when the tween completes, so _selectedBoxBehaviour has to
    // stay set until then. It is cleared after the destruction, and that also ends IsBusy.
    if (BoxBehaviour* box = controller->SelectedBoxBehaviour())
      engine::Runtime::Current().Destroy(controller->BoxRoot(*box));
    controller->_selectedBoxBehaviour = nullptr;
  });
}

void HandController::OnItemSell(Item& /*item*/) {
  if (BoxBehaviour* box = SelectedBoxBehaviour()) {
    box->FoamDeactivate();
    // Shrinks the whole root, so the item vanishes together with its box.
    DisposeOfBox(BoxRoot(*box).GetTransform(), false);
    return;
  }
  engine::GameObject* item = _selectedItem.Get();
  if (item == nullptr) return;
  engine::Ref<engine::GameObject> sold(item);
  engine::tweens::Scale(item->GetTransform(), 0.0f, ShelfItemSellDuration)
      ->SetEase(engine::Ease::InOutSine)
      .OnComplete([sold] {
        // Sold off the shelf: nothing is left of it to show.
        if (engine::GameObject* object = sold.Get()) engine::Runtime::Current().Destroy(*object);
      });
  // Unlike a box sale, this frees the controls straight away. The tween above holds its own Ref to
  // the item, so clearing _selectedItem does not keep the object from being destroyed.
  SubscribePointerDown();
  _selectedItem = nullptr;
  _isRotate = true;
}

void HandController::ExitButtonOnClick(Item& /*item*/) { LeaveUndecided(); }

// Shared by the menu's exit and by a full shelf. Whatever was selected goes back to the room or
// the shelf, the selection is cleared so that IsBusy no longer holds, and taps and turning are
// allowed again.
void HandController::LeaveUndecided() {
  if (BoxBehaviour* box = SelectedBoxBehaviour()) {
    if (RoomBoxLocationController* room = RoomBoxLocationController::Instance())
      room->AddItem(BoxRoot(*box).GetTransform());
    _selectedBoxBehaviour = nullptr;
    _selectedItem = nullptr;
  } else if (engine::GameObject* item = _selectedItem.Get()) {
    // Still in the saved inventory (it never left it): it only goes back to its place.
    if (ShelfController* shelf = ShelfController::Instance()) shelf->PlaceItem(item->GetTransform());
    _selectedItem = nullptr;
  }
  _isActive = true;
  _isRotate = true;
  SubscribePointerDown();
}

}  // namespace Game::Scripts
