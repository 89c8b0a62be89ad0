/*
 * Answers both questions through the other collider, so collider must not be null when they are
 * called.
 */
#include "engine/physics/PhysicsHandlers.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

GameObject& Collision::GetGameObject() const { return collider->GetGameObject(); }
Rigidbody* Collision::GetRigidbody() const { return collider->AttachedRigidbody(); }

}  // namespace engine
