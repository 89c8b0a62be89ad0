/*
 * Stores the record of one catalogue entry; the strings come by value and are moved in, and
 * afterwards SetIsContainer is the only setter that changes the record.
 */
#include "game/room/Item.h"

#include <utility>

namespace Game::Scripts {

Item::Item(int id, Scripts::ItemCategory itemCategory, std::string name, float price, Scripts::Damage damage,
           float worth, Scripts::Sender sender, bool isContainer, bool isRandom, std::string categoryImage)
    : _id(id),
      _itemCategory(itemCategory),
      _name(std::move(name)),
      _price(price),
      _damage(damage),
      _worth(worth),
      _sender(sender),
      _isContainer(isContainer),
      _isRandom(isRandom),
      _categoryImage(std::move(categoryImage)) {}

}  // namespace Game::Scripts
