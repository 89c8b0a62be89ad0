#pragma once
// game/room/ShelfController.h — hands out the shelf's places for kept items, first free one in
// editor order; a place is freed again when the hand picks its item up.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/Object.h"
#include "foundation/utils/SingletonBehaviour.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Game::Scripts {

class ShelfController : public TarvoUtils::SingletonBehaviour<ShelfController> {
 public:
  static constexpr float MoveDuration = 0.7f;
  static constexpr float PulseScale = 1.5f;
  static constexpr float PulseDuration = 0.25f;  // per loop; out and back
  static constexpr float ShrinkScale = 0.2f;
  static constexpr float ShrinkDuration = 0.25f;

  // Moves an item to the first free shelf place; false (the item stays) when the shelf is full.
  bool PlaceItem(engine::Transform& item);
  bool HasFreePlace() { return IsFreeLocation(); }
  // Frees the place standing at that world position; a position of no place is logged and ignored.
  void ReleaseLocation(glm::vec3 loc);

  // "bwLevelBehaviour": the object kept items are parented to; the shelf's parent when unset.
  void ReadFields(engine::FieldReader& fields) override {
    fields.RefList("itemLocationList", _itemLocationList);
    fields.Ref("bwLevelBehaviour", _bwLevelBehaviour);
  }

 protected:
  void OnAwake() override { _itemLocationStatuslist.assign(_itemLocationList.size(), false); }

 private:
  bool IsFreeLocation() { return GetFreeLocation(false).has_value(); }
  // The index of the first free place rather than a far-away position meaning "none": a place
  // that happened to stand at that position would otherwise read as a full shelf.
  std::optional<std::size_t> GetFreeLocation(bool isMove);
  engine::GameObject* LevelObject() const;

  std::vector<engine::Ref<engine::GameObject>> _itemLocationList;
  std::vector<bool> _itemLocationStatuslist;  // true: taken
  engine::Ref<engine::GameObject> _bwLevelBehaviour;
};

}  // namespace Game::Scripts
