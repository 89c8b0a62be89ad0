#pragma once
// engine/physics/PhysicsComponents.h — registers "Collider" and "Rigidbody" for templates.
namespace engine {
void RegisterPhysicsComponents();
}
