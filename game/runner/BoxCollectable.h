#pragma once
// game/runner/BoxCollectable.h — a box for sale by the path: bought as the character runs into it,
// when the money suffices.
//
// On start it draws its box from the catalogue (30 % a mystery box, otherwise a box with a known
// item), shows the price of the item inside and turns to a random angle. Its price label's
// background is green while the player has more money than the price and red otherwise. The first
// touch decides: bought, the box shrinks away; not affordable, it stays and is never offered again.
//
// JSON: { "type": "BoxCollectable", "spline": "@parent", "lane": 0, "itemDb": "Items/Catalogue",
//         "priceText": "@label", "background": "@labelBack", "buyParticle": "@sparkle" (optional) }
#include <memory>

#include <glm/glm.hpp>

#include "game/runner/BaseCollectableBehaviour.h"

namespace engine {
class ParticleSystem;
class Renderer;
class TextMesh;
}  // namespace engine

namespace Game::Scripts {

class Item;
class ItemDataSO;

class BoxCollectable : public BaseCollectableBehaviour {
 public:
  static constexpr int MysteryBoxChance = 30;  // percent
  static constexpr float ShrinkDuration = 0.5f;
  static constexpr glm::vec4 AffordableColor{0.2f, 0.75f, 0.3f, 1.0f};
  static constexpr glm::vec4 TooExpensiveColor{0.85f, 0.2f, 0.2f, 1.0f};

  void OnBodyEntered(engine::GameObject& other) override;

  float Price() const { return _price; }
  bool IsTouched() const { return _isTrigger; }
  // The item inside the box, once the box has been drawn.
  Scripts::Item* ItemInside() const;

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void ChooseBox();

  std::shared_ptr<ItemDataSO> _itemDB;
  Scripts::Item* _itemData = nullptr;
  engine::Ref<engine::TextMesh> _priceText;
  engine::Ref<engine::ParticleSystem> _buyParticle;
  engine::Ref<engine::Renderer> _background;
  float _price = 0;
  bool _isBackGroundUpdate = true;
  bool _isTrigger = false;
};

}  // namespace Game::Scripts
