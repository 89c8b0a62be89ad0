/*
 * Draws a box from the catalogue, prices it by the item found inside and sells it on the player's
 * first touch. ReadFields must have loaded the catalogue before Start calls ChooseBox. The drawn
 * box becomes a child of this object, and ItemInside searches the children for it, both for the
 * price and for the purchase. Two flags steer the rest: one makes the first touch final, the other
 * stops the recolouring after a sale.
 */
#include "game/runner/BoxCollectable.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "game/room/InventoryController.h"
#include "game/room/ItemBehaviour.h"
#include "game/room/ItemDataSO.h"
#include "game/stats/player/PlayerData.h"

namespace Game::Scripts {
namespace {

// The run's seeded stream, so a seed or a recording repeats every box a level offers.
int RandomInt(int from, int to) { return engine::Random::Range("Runner.Boxes", from, to); }

}  // namespace

void BoxCollectable::ReadFields(engine::FieldReader& fields) {
  BaseCollectableBehaviour::ReadFields(fields);
  std::string catalogue;
  fields.Required("itemDb", catalogue);
  std::string error;
  _itemDB = ItemDataSO::Load(catalogue, &error);
  if (!_itemDB) fields.Fail("itemDb", error);
  fields.Ref("priceText", _priceText);
  fields.Ref("background", _background);
  fields.Ref("buyParticle", _buyParticle);
}

void BoxCollectable::Start() {
  BaseCollectableBehaviour::Start();
  // The draw runs from -3 to 2, so the extra turn about the vertical axis lies between -30 and 20
  // degrees in steps of ten.
  GetTransform().SetLocalRotation(
      GetTransform().LocalRotation() *
      glm::angleAxis(glm::radians(10.0f * static_cast<float>(RandomInt(-3, 2))), glm::vec3(0, 1, 0)));
  ChooseBox();
}

void BoxCollectable::ChooseBox() {
  engine::GameObject* box =
      RandomInt(0, 99) < MysteryBoxChance ? _itemDB->GetRandomBox(_itemData) : _itemDB->GetRandomItemBox(_itemData);
  if (box == nullptr) return;  // the catalogue logged why
  box->SetParent(&GetGameObject(), false);
  engine::Transform& transform = box->GetTransform();
  transform.SetLocalPosition(glm::vec3(0.0f));
  transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
  transform.SetLocalScale(transform.LocalScale() * 2.0f);
  // This works only after SetParent above, since the item is looked up among the children. If none
  // is found, the price stays 0.
  if (Scripts::Item* item = ItemInside()) _price = item->Price();
  if (engine::TextMesh* label = _priceText.Get()) label->SetText(fmt::format("${}", _price));
}

Scripts::Item* BoxCollectable::ItemInside() const {
  const auto* behaviour = GetGameObject().GetComponentInChildren<ItemBehaviour>(true);
  return behaviour == nullptr ? nullptr : behaviour->Item();
}

void BoxCollectable::LateUpdate() {
  if (!_isBackGroundUpdate) return;
  if (engine::Renderer* background = _background.Get())
    background->GetMaterial().SetColor(
        _price < static_cast<float>(PlayerData::Instance().CurrencyAmount()) ? AffordableColor : TooExpensiveColor);
}

void BoxCollectable::OnBodyEntered(engine::GameObject& other) {
  if (_isTrigger || !IsPlayer(other)) return;
  // Set before the purchase is tried, so a refused sale also uses up the touch.
  _isTrigger = true;
  Scripts::Item* item = ItemInside();
  InventoryController* inventory = InventoryController::Instance();
  if (item == nullptr || inventory == nullptr || !inventory->BuyBox(*item)) return;
  // The object may be destroyed before the shrinking ends; the reference then yields null and the
  // callback does nothing.
  engine::Ref<BoxCollectable> self(this);
  engine::tweens::Scale(GetTransform(), 0.0f, ShrinkDuration)->OnComplete([self] {
    if (BoxCollectable* box = self.Get()) box->DestroyParent();
  });
  _isBackGroundUpdate = false;
  if (engine::ParticleSystem* particles = _buyParticle.Get()) particles->Play();
}

}  // namespace Game::Scripts
