/*
 * Maps component type names to factories, so that a component can be created from the name in an
 * asset.
 */
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {
// The function-local static is built on first use, so registering works even during static
// initialisation. std::less<> allows lookup by string_view without building a string.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  return factories;
}
}  // namespace

// Registering a name again replaces its earlier factory.
void ComponentRegistry::Register(std::string name, Factory factory) {
  Factories()[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto it = Factories().find(name);
  return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Factories().find(name) != Factories().end(); }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Factories()) names.push_back(name);
  return names;
}

}  // namespace engine
