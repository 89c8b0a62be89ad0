#pragma once
// game/room/BoxBehaviour.h — the box component, below a box's root object (the root also carries
// the item holder). It shows the category picture, flashes now and then to invite a tap, plays the
// box animations, bursts its foam when opened, and takes the box back to its room place, closed
// and taped again, when the player leaves the sell-or-keep menu undecided.
//
// Rb is the Rigidbody on the box's own object, kinematic while tweens move the box; "physics on"
// makes it dynamic for a while so the box settles where it stands.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/room/BoxAnimType.h"
#include "game/room/ItemSO.h"

namespace engine {
class Animator;
class Renderer;
class Rigidbody;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Game::Scripts {

class ItemBehaviour;

class BoxBehaviour : public engine::Component {
 public:
  static constexpr float RoomPositionDelay = 2.1f;  // real seconds; the move into the room place takes 2
  static constexpr int HighlightMinWait = 5;        // whole seconds, inclusive
  static constexpr int HighlightMaxWait = 20;       // exclusive
  static constexpr float HighlightDuration = 0.5f;
  static constexpr float CloseDelay = 1.0f;  // real seconds, only for an open box
  static constexpr float ReturnDuration = 1.0f;
  static constexpr float ReturnLocalDuration = 0.75f;
  static constexpr float BandDelay = 1.0f;
  static constexpr float BandDuration = 0.5f;
  static constexpr float SettleDuration = 2.0f;  // unscaled
  static constexpr float NewFoamDelay = 3.0f;

  void Initialize(const ItemSO& itemSo);
  void PlayAnimation(BoxAnimType type);
  void StartHighLightEffect();
  void StopHighLightEffect();
  void FoamActivate();
  void FoamDeactivate();
  void SetRoomPosition();
  void GoRoomPosition();

  // The entry this box was built from; nullptr before Initialize.
  const ItemSO* GetItemSO() const { return _itemSo ? &*_itemSo : nullptr; }
  const ItemSO* ItemSo() const { return GetItemSO(); }
  glm::vec3 RoomPosition() const { return _roomPosition; }
  Scripts::ItemBehaviour* ItemBehaviour() const;
  bool IsOpen() const { return _isOpen; }
  float Size() const { return _size; }
  void SetSize(float size) { _size = size; }
  engine::Rigidbody* Rb() const { return _rb.Get(); }  // the box's own rigid body, or null

  engine::Transform* CatchPoint() const;
  engine::Transform* CatchRightPoint() const;
  engine::Transform* CatchLeftPoint() const;
  engine::Transform* Band() const;
  engine::Transform* BandStartPoint() const;
  engine::GameObject* Foam() const { return _foam.Get(); }

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnExitButtonClick(Scripts::Item& item);
  engine::Routine HighLightEffectRoutine();
  void ReturnToRoom(bool wasOpen);
  void OnBandRestored(bool wasOpen);
  void SetPhysics(bool on);
  engine::GameObject& Root() const;

  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::GameObject> _catchPoint, _catchLeftPoint, _catchRightPoint, _band, _bandStartPoint;
  engine::Ref<engine::SpriteRenderer> _categorySpriteRenderer;
  engine::Ref<engine::GameObject> _foam;
  std::string _foamTemplate;  // resource path of a fresh foam object
  std::optional<ItemSO> _itemSo;
  engine::Ref<engine::Renderer> _renderer;
  glm::vec3 _roomPosition{0.0f};
  glm::vec3 _bandDefaultScale{1.0f};
  bool _isOpen = false;
  engine::Ref<Scripts::ItemBehaviour> _itemBehaviour;
  engine::Ref<engine::Rigidbody> _rb;
  float _size = 1.0f;
  engine::Connection _exitSubscription;
};

}  // namespace Game::Scripts
