#pragma once
// Physics tests: a virtual-clock runtime stepped at the default fixed step, objects built from
// template JSON (so the authored path is the one under test), and a component that records the
// contact events it hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsHandlers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"

namespace physics_testing {

struct ContactRecorder : engine::Component,
                         engine::ITriggerEnterHandler,
                         engine::ITriggerStayHandler,
                         engine::ITriggerExitHandler,
                         engine::ICollisionEnterHandler,
                         engine::ICollisionExitHandler {
  int triggerEnters = 0, triggerStays = 0, triggerExits = 0, collisionEnters = 0, collisionExits = 0;
  std::vector<std::string> otherTags;  // in the order the events came
  engine::Collision lastEnter;

  void OnTriggerEnter(engine::Collider& other) override {
    ++triggerEnters, otherTags.push_back(other.GetGameObject().Tag());
  }
  void OnTriggerStay(engine::Collider&) override { ++triggerStays; }
  void OnTriggerExit(engine::Collider& other) override {
    ++triggerExits, otherTags.push_back(other.GetGameObject().Tag());
  }
  void OnCollisionEnter(const engine::Collision& c) override {
    ++collisionEnters, lastEnter = c, otherTags.push_back(c.GetGameObject().Tag());
  }
  void OnCollisionExit(const engine::Collision& c) override {
    ++collisionExits, otherTags.push_back(c.GetGameObject().Tag());
  }
};

inline constexpr float Step = 0.02f;  // the Runtime's default fixed step

struct PhysicsFixture : ::testing::Test {
  PhysicsFixture() {
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::ComponentRegistry::Register<ContactRecorder>("ContactRecorder");
  }

  // Builds one object node; fails the test (and returns null) when the JSON does not load.
  engine::GameObject* Spawn(const nlohmann::json& node, engine::GameObject* parent = nullptr) {
    std::string error;
    engine::GameObject* object = engine::Assets::Instantiate(engine::Template{"fixture.json", node}, parent, &error);
    EXPECT_NE(object, nullptr) << error;
    return object;
  }
  // A static floor whose top is at y = 0.
  engine::GameObject* Floor() {
    return Spawn({{"name", "Floor"},
                  {"tag", "Floor"},
                  {"position", {0, -0.5, 0}},
                  {"components", {{{"type", "Collider"}, {"shape", "Box"}, {"size", {20, 1, 20}}}}}});
  }
  engine::GameObject* DynamicBox(glm::vec3 at, const std::string& name = "Box") {
    return Spawn(
        {{"name", name},
         {"position", {at.x, at.y, at.z}},
         {"components", {{{"type", "Rigidbody"}}, {{"type", "Collider"}, {"shape", "Box"}, {"size", {1, 1, 1}}}}}});
  }
  void Run(float seconds) { runtime.StepFrames(static_cast<int>(seconds / Step + 0.5f), Step); }
  engine::PhysicsWorld& World() { return runtime.Service<engine::PhysicsWorld>(); }

  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

}  // namespace physics_testing
