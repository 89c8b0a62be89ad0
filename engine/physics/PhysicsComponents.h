#pragma once
// engine/physics/PhysicsComponents.h — registers "Collider", "Rigidbody" and "PhysicsSettings" for templates.
namespace engine {
void RegisterPhysicsComponents();
}
