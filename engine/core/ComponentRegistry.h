#pragma once
// engine/core/ComponentRegistry.h — component types that templates can name.
//
// Each module registers its component types once at start-up (a RegisterXxxComponents()
// function per module), by the name its assets use:
//     engine::ComponentRegistry::Register<Spinner>("Spinner");
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  static void Register(std::string name, Factory factory);
  template <class T>
  static void Register(std::string name) {
    Register(std::move(name), [] { return std::make_unique<T>(); });
  }
  // nullptr for an unknown name.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace engine
