/*
 * Gives each new object its own life token and id.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
// Plain counter: the first object gets 1, the next 2.
std::uint64_t g_nextInstanceId = 1;
}

Object::Object() : _life(std::make_shared<char>(0)), _instanceId(g_nextInstanceId++) {}
Object::~Object() = default;

}  // namespace engine
