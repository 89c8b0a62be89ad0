#pragma once
// game/room/Item.h — one catalogue entry's record.
//
// The catalogue owns one Item per entry and every box and item built from that entry shares it,
// so IsContainer() tells what the most recent factory call for the entry built.
#include <string>

#include "game/room/Damage.h"
#include "game/room/ItemCategory.h"
#include "game/room/Sender.h"

namespace Game::Scripts {

class Item {
 public:
  static constexpr int RandomId = -1;  // the mystery entry

  Item(int id, Scripts::ItemCategory itemCategory, std::string name, float price, Scripts::Damage damage, float worth,
       Scripts::Sender sender, bool isContainer, bool isRandom, std::string categoryImage);

  int Id() const { return _id; }
  Scripts::ItemCategory ItemCategory() const { return _itemCategory; }
  const std::string& Name() const { return _name; }
  float Price() const { return _price; }  // of a box holding it, in the runner
  Scripts::Damage Damage() const { return _damage; }
  float Worth() const { return _worth; }  // paid when sold
  Scripts::Sender Sender() const { return _sender; }
  bool IsContainer() const { return _isContainer; }
  void SetIsContainer(bool isContainer) { _isContainer = isContainer; }
  bool IsRandom() const { return _isRandom; }
  const std::string& CategoryImage() const { return _categoryImage; }  // sprite resource path

 private:
  int _id;
  Scripts::ItemCategory _itemCategory;
  std::string _name;
  float _price;
  Scripts::Damage _damage;
  float _worth;
  Scripts::Sender _sender;
  bool _isContainer;
  bool _isRandom;
  std::string _categoryImage;
};

}  // namespace Game::Scripts
