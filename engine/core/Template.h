#pragma once
// engine/core/Template.h — one parsed asset file: an object node, or a scene's {"objects": [...]}.
//
// Apart from engine/core/Assets.h, which only passes templates around: a file that builds or
// reads one needs the whole JSON library, the many that only instantiate by path do not.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct Template {
  std::string file;  // full path, for messages
  nlohmann::json root;
};

}  // namespace engine
