/*
 * Runs a box's stay in the room: it dresses the box from an item entry, flashes it at random
 * intervals and brings it back when the menu is exited. The return is a chain of delayed steps,
 * GoRoomPosition to ReturnToRoom to OnBandRestored, and a wasOpen flag taken at the start decides
 * whether closing and foam replacement belong to it. SetRoomPosition must have recorded a place
 * before that chain runs. The delayed callbacks hold a Ref and look the box up again, because it
 * may be destroyed while they wait.
 */
#include "game/room/BoxBehaviour.h"

#include <random>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "foundation/routines/CoroutineController.h"
#include "game/room/FoamBehaviour.h"
#include "game/room/ItemBehaviour.h"
#include "engine/core/Random.h"
#include "game/room/ObjectRefs.h"
#include "game/room/SellOrKeepMenuBehaviour.h"

namespace Game::Scripts {
namespace {

// The distribution includes both ends, so the exclusive maximum is lowered by one: 5 and 20 give
// whole waits from 5 to 19 seconds.
int RandomHighlightWait() {
  return std::uniform_int_distribution<int>(
      BoxBehaviour::HighlightMinWait, BoxBehaviour::HighlightMaxWait - 1)(engine::Random::Generator("box highlight"));
}

void HideModel(Scripts::ItemBehaviour* item) {
  if (item != nullptr) item->ShowModel(false);
}

}  // namespace

void BoxBehaviour::ReadFields(engine::FieldReader& fields) {
  fields.Ref("animator", _animator);
  fields.Ref("catchPoint", _catchPoint);
  fields.Ref("catchLeftPoint", _catchLeftPoint);
  fields.Ref("catchRightPoint", _catchRightPoint);
  fields.Ref("band", _band);
  fields.Ref("bandStartPoint", _bandStartPoint);
  fields.Ref("categorySpriteRenderer", _categorySpriteRenderer);
  fields.Ref("foam", _foam);
  fields.Field("foamTemplate", _foamTemplate);
}

// Moves and item lookups go through the parent, which carries the item holder. A box without a
// parent acts as its own root, so callers get a valid reference either way.
engine::GameObject& BoxBehaviour::Root() const {
  engine::GameObject* parent = GetGameObject().Parent();
  return parent != nullptr ? *parent : GetGameObject();
}

Scripts::ItemBehaviour* BoxBehaviour::ItemBehaviour() const { return _itemBehaviour.Get(); }
engine::Transform* BoxBehaviour::CatchPoint() const { return TransformOf(_catchPoint); }
engine::Transform* BoxBehaviour::CatchRightPoint() const { return TransformOf(_catchRightPoint); }
engine::Transform* BoxBehaviour::CatchLeftPoint() const { return TransformOf(_catchLeftPoint); }
engine::Transform* BoxBehaviour::Band() const { return TransformOf(_band); }
engine::Transform* BoxBehaviour::BandStartPoint() const { return TransformOf(_bandStartPoint); }

void BoxBehaviour::Awake() { _rb = GetGameObject().GetComponent<engine::Rigidbody>(); }

void BoxBehaviour::SetPhysics(bool on) {
  if (engine::Rigidbody* rb = _rb.Get()) rb->SetIsKinematic(!on);
}

void BoxBehaviour::Initialize(const ItemSO& itemSo) {
  // Fetched here as well as in Awake, so the body is known whichever of the two runs first.
  _rb = GetGameObject().GetComponent<engine::Rigidbody>();
  _itemSo = itemSo;
  if (engine::SpriteRenderer* sprite = _categorySpriteRenderer.Get();
      sprite != nullptr && !itemSo.Item().CategoryImage().empty()) {
    // Only the picture changes: its size on the box (pixels per unit) and pivot are the template's.
    engine::Sprite picture = sprite->GetSprite();
    picture.texture = engine::Texture::Load(itemSo.Item().CategoryImage());
    // The whole texture is the picture, so any sub-rectangle used by the template's sprite has to
    // be reset or only a part would show.
    picture.uv = {0, 0, 1, 1};
    sprite->SetSprite(std::move(picture));
  }
  _renderer = GetGameObject().GetComponentInChildren<engine::Renderer>(true);
  // This is the size ReturnToRoom scales the band back to, so Initialize must run while the band
  // still has its full scale.
  if (engine::Transform* band = Band()) _bandDefaultScale = band->LocalScale();
  _itemBehaviour = Root().GetComponentInChildren<Scripts::ItemBehaviour>(true);
  HideModel(_itemBehaviour.Get());
}

void BoxBehaviour::PlayAnimation(BoxAnimType type) {
  // Both opening triggers mark the box open. No other trigger clears the flag; ReturnToRoom does
  // that itself.
  if (type == BoxAnimType::Opening || type == BoxAnimType::OpeningSquish) _isOpen = true;
  if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(BoxAnimTypeName(type));
}

void BoxBehaviour::StartHighLightEffect() {
  SetRoomPosition();
  StartRoutine(HighLightEffectRoutine());
}

void BoxBehaviour::StopHighLightEffect() { StopAllRoutines(); }

// The delay outlasts the two-second move into place. Reading sooner would store a point on the
// way, and ReturnToRoom would later take the box there.
void BoxBehaviour::SetRoomPosition() {
  // A box sold or destroyed within the delay must not be touched afterwards.
  engine::Ref<BoxBehaviour> self(this);
  TarvoCoroutine::CoroutineController::DoAfterGivenTime(RoomPositionDelay, [self] {
    BoxBehaviour* box = self.Get();
    if (box == nullptr) return;
    box->_roomPosition = box->Root().GetTransform().Position();
    if (Scripts::ItemBehaviour* item = box->Root().GetComponentInChildren<Scripts::ItemBehaviour>(true))
      item->SetBox(&box->Root());
  });
}

engine::Routine BoxBehaviour::HighLightEffectRoutine() {
  while (true) {
    co_yield engine::WaitForSeconds(static_cast<float>(RandomHighlightWait()));
    // Looked up after each wait, since the renderer may have gone in the meantime; the loop then
    // simply waits again.
    engine::Renderer* renderer = _renderer.Get();
    if (renderer == nullptr) continue;
    engine::Material* material = &renderer->GetMaterial();
    // Two yoyo loops go to white and back to the starting colour. The lambdas keep a raw material
    // pointer, so the tween is linked to the renderer's object and carries the material as its
    // target, which is how OnDisable finds it.
    engine::tweens::To([material] { return material->GetColor(); }, [material](glm::vec4 c) { material->SetColor(c); },
                       glm::vec4(1.0f), HighlightDuration)
        ->SetLoops(2, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(material)
        .SetLink(renderer->GetGameObject());
  }
}

void BoxBehaviour::FoamActivate() {
  engine::GameObject* foam = _foam.Get();
  if (foam == nullptr) return;
  foam->SetActive(true);
  std::vector<FoamBehaviour*> pieces;
  foam->GetComponentsInChildren<FoamBehaviour>(pieces, true);
  for (FoamBehaviour* piece : pieces) piece->AddForce();
}

void BoxBehaviour::FoamDeactivate() {
  engine::GameObject* foam = _foam.Get();
  if (foam == nullptr) return;
  foam->SetActive(false);
  std::vector<engine::Rigidbody*> bodies;
  foam->GetComponentsInChildren<engine::Rigidbody>(bodies, true);
  for (engine::Rigidbody* body : bodies) body->SetIsKinematic(true);
}

void BoxBehaviour::GoRoomPosition() {
  if (Scripts::ItemBehaviour* item = Root().GetComponentInChildren<Scripts::ItemBehaviour>(true)) item->GoBox();
  // Taken now because ReturnToRoom clears _isOpen while OnBandRestored still needs the answer. An
  // open box waits 1 second before moving, a closed one 0.
  const bool wasOpen = _isOpen;
  engine::Ref<BoxBehaviour> self(this);
  TarvoCoroutine::CoroutineController::DoAfterGivenTime(wasOpen ? CloseDelay : 0.0f, [self, wasOpen] {
    if (BoxBehaviour* box = self.Get()) box->ReturnToRoom(wasOpen);
  });
}

void BoxBehaviour::ReturnToRoom(bool wasOpen) {
  if (wasOpen) {
    _isOpen = false;
    PlayAnimation(BoxAnimType::Closing);
  }
  // The root travels to the stored world position while the box slides back to the root's origin,
  // undoing any offset between them.
  engine::tweens::Move(Root().GetTransform(), _roomPosition, ReturnDuration);
  engine::tweens::LocalMove(GetTransform(), glm::vec3(0.0f), ReturnLocalDuration);
  engine::Transform* band = Band();
  if (band == nullptr) {
    OnBandRestored(wasOpen);
    return;
  }
  band->GetGameObject().SetActive(true);
  engine::Ref<BoxBehaviour> self(this);
  // Starting after 1 second and lasting 0.5, the band is full size at 1.5, when both moves (1 and
  // 0.75) have ended, so physics is not switched on while they still drive the box.
  engine::tweens::Scale(*band, _bandDefaultScale, BandDuration)->SetDelay(BandDelay).OnComplete([self, wasOpen] {
    if (BoxBehaviour* box = self.Get()) box->OnBandRestored(wasOpen);
  });
}

void BoxBehaviour::OnBandRestored(bool wasOpen) {
  HideModel(Root().GetComponentInChildren<Scripts::ItemBehaviour>(true));
  if (wasOpen) {
    // An opened box's foam is spent. Clearing the reference makes Foam() null until the
    // replacement is built below.
    if (engine::GameObject* usedFoam = _foam.Get()) engine::Runtime::Current().Destroy(*usedFoam);
    _foam = nullptr;
  }
  SetPhysics(true);
  engine::Ref<BoxBehaviour> self(this);
  engine::tweens::DelayedCall(
      SettleDuration,
      [self] {
        if (BoxBehaviour* box = self.Get()) box->SetPhysics(false);
      },
      engine::TimeMode::Unscaled);
  if (!wasOpen) return;
  engine::tweens::DelayedCall(NewFoamDelay, [self] {
    BoxBehaviour* box = self.Get();
    if (box == nullptr) return;
    if (box->_foamTemplate.empty()) {
      engine::log::Error("BoxBehaviour: no foam template is set, so the returned box stays without foam");
      return;
    }
    std::string error;
    engine::GameObject* foam = engine::Assets::Instantiate(box->_foamTemplate, &box->GetGameObject(), &error);
    if (foam == nullptr) {
      engine::log::Error("BoxBehaviour: cannot build the foam: " + error);
      return;
    }
    // The foam is a child of the box, so zero centres it on the box and not in the world.
    foam->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    box->_foam = foam;
  });
}

void BoxBehaviour::OnExitButtonClick(Scripts::Item& /*item*/) { GoRoomPosition(); }

void BoxBehaviour::OnEnable() {
  _exitSubscription = engine::Connect(SellOrKeepMenuBehaviour::ExitButtonClicked(),
                                      [this](Scripts::Item& item) { OnExitButtonClick(item); });
}

void BoxBehaviour::OnDisable() {
  _exitSubscription.Reset();
  // Stopping the routines only prevents further flashes; one already running is a separate tween
  // and has to be killed through its material.
  if (engine::Renderer* renderer = _renderer.Get()) engine::tweens::Kill(&renderer->GetMaterial());
  StopAllRoutines();
}

}  // namespace Game::Scripts
