#pragma once
// game/room/ItemSO.h — a catalogue entry: the shared item record and the template of its model.
#include <memory>
#include <string>
#include <utility>

#include "game/room/Item.h"

namespace Game::Scripts {

class ItemSO {
 public:
  ItemSO(std::shared_ptr<Scripts::Item> item, std::string model) : _item(std::move(item)), _model(std::move(model)) {}

  Scripts::Item& Item() const { return *_item; }
  const std::shared_ptr<Scripts::Item>& SharedItem() const { return _item; }
  const std::string& Model() const { return _model; }  // resource path of the visible model

 private:
  std::shared_ptr<Scripts::Item> _item;
  std::string _model;
};

}  // namespace Game::Scripts
