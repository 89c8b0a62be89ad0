/*
 * Checks how unusable physics values are refused on two routes. Template JSON goes through
 * Assets::Instantiate, which must return null and fill an error string, while direct calls on live
 * components must throw std::invalid_argument. The JSON side is a table of broken components run
 * through one loop, so a new rule needs only a new row.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using physics_testing::PhysicsFixture;

struct BadCase {
  const char* name;
  nlohmann::json component;
  const char* field;  // the JSON pointer the error must name
};

TEST_F(PhysicsFixture, BadAuthoredDataIsAnErrorNamingTheFileAndTheField) {
  // The pointers begin with /components/0 because the loop puts the case's component alone in the
  // template's array. The flat hull has four points with y = 0, so it encloses no volume.
  const BadCase cases[] = {
      {"negative mass", {{"type", "Rigidbody"}, {"mass", -1}}, "/components/0/mass"},
      {"zero mass", {{"type", "Rigidbody"}, {"mass", 0}}, "/components/0/mass"},
      {"negative drag", {{"type", "Rigidbody"}, {"drag", -0.5}}, "/components/0/drag"},
      {"zero-size box", {{"type", "Collider"}, {"shape", "Box"}, {"size", {1, 0, 1}}}, "/components/0/size"},
      {"zero radius", {{"type", "Collider"}, {"shape", "Sphere"}, {"radius", 0}}, "/components/0/radius"},
      {"negative height", {{"type", "Collider"}, {"shape", "Capsule"}, {"height", -1}}, "/components/0/height"},
      {"unknown shape", {{"type", "Collider"}, {"shape", "Torus"}}, "/components/0/shape"},
      {"field of another shape", {{"type", "Collider"}, {"shape", "Box"}, {"radius", 1}}, "/components/0/radius"},
      {"flat hull",
       {{"type", "Collider"}, {"shape", "ConvexHull"}, {"points", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}}},
       "/components/0/points"},
      {"hull without points", {{"type", "Collider"}, {"shape", "ConvexHull"}}, "/components/0/points"},
      {"bad axis", {{"type", "Collider"}, {"shape", "Cylinder"}, {"direction", "W"}}, "/components/0/direction"},
      {"bounciness above one", {{"type", "Collider"}, {"bounciness", 2}}, "/components/0/bounciness"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    engine::GameObject* object = engine::Assets::Instantiate(
        engine::Template{"Items/Broken.json", {{"name", "Broken"}, {"components", {c.component}}}}, nullptr, &error);
    EXPECT_EQ(object, nullptr);
    EXPECT_NE(error.find("Items/Broken.json"), std::string::npos) << error;
    // A substring match, so the wording around the file name and pointer may change freely.
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
  // Counted once after the loop, so a body left behind by any row shows up here.
  EXPECT_EQ(World().BodyCount(), 0u) << "nothing of a failed template stays in the world";
}

TEST_F(PhysicsFixture, CodeThatBuildsABadShapeOrMassIsAProgrammingError) {
  engine::GameObject& object = runtime.CreateObject("Box");
  auto& collider = object.AddComponent<engine::Collider>();
  EXPECT_THROW(collider.SetGeometry(engine::ColliderGeometry::Box({1, -1, 1})), std::invalid_argument);
  EXPECT_THROW(object.AddComponent<engine::Rigidbody>().SetMass(-2), std::invalid_argument);
  // The same collider must still accept a good shape after the refused one.
  EXPECT_NO_THROW(collider.SetGeometry(engine::ColliderGeometry::Sphere(0.5f)));
  EXPECT_EQ(collider.Geometry().shape, engine::ColliderShape::Sphere);
}

}  // namespace
