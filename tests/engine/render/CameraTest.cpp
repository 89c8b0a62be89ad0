/*
 * Converts points between world and screen space through a camera and checks the results against
 * the camera's own axes, then checks how the main camera is picked. The projection tests share one
 * posed camera and a fixed screen size, from which their pixel values follow. Screen coordinates
 * start at the bottom-left, and their z holds the depth needed to convert back. The selection test
 * builds its own scene so that it can begin with no camera at all.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "tests/engine/render/SceneFixture.h"

namespace {

using render_test::SceneFixture;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CameraTest : ::testing::Test {
  // The centre is (200, 400). As width and height differ, swapping them in the projection would
  // show up in the results.
  SceneFixture scene{400, 800};
  // The camera is moved off the origin, pitched and turned, so world axes cannot pass for camera
  // axes.
  engine::Camera& camera = scene.Make("Camera", {1, 2, -10}, {10, 20, 0}).AddComponent<engine::Camera>();
};

TEST_F(CameraTest, RayThroughScreenCentreFollowsTheCameraForward) {
  const engine::Ray ray = camera.ScreenPointToRay(glm::vec2(200, 400));
  ExpectNear(ray.direction, camera.GetTransform().Forward());
  // The ray starts on the near plane.
  EXPECT_NEAR(glm::dot(ray.origin - camera.GetTransform().Position(), camera.GetTransform().Forward()),
              camera.NearClipPlane(), 1e-3f);
}

TEST_F(CameraTest, ScreenAxesMatchTheCameraAxes) {
  // Origin bottom-left: right of centre is the camera's right, above is its up.
  const glm::vec3 ahead = camera.GetTransform().Position() + camera.GetTransform().Forward() * 5.0f;
  // The point is moved one unit along a single camera axis, so only the matching screen coordinate
  // may leave the centre.
  const glm::vec3 right = camera.WorldToScreenPoint(ahead + camera.GetTransform().Right());
  const glm::vec3 up = camera.WorldToScreenPoint(ahead + camera.GetTransform().Up());
  EXPECT_GT(right.x, 200.0f);
  EXPECT_NEAR(right.y, 400.0f, 1e-2f);
  EXPECT_GT(up.y, 400.0f);
  EXPECT_NEAR(up.x, 200.0f, 1e-2f);
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrip) {
  const glm::vec3 points[] = {{0, 0, 0}, {3, -1, 5}, {-4, 6, 20}, {1.5f, 2, -5}};
  for (const glm::vec3& p : points) {
    const glm::vec3 screen = camera.WorldToScreenPoint(p);
    const float distance = glm::dot(p - camera.GetTransform().Position(), camera.GetTransform().Forward());
    // Screen z is the distance along the camera's forward axis, not the straight-line distance to
    // the point. ScreenToWorldPoint takes the same value to recover the point.
    EXPECT_NEAR(screen.z, distance, 1e-3f);
    ExpectNear(camera.ScreenToWorldPoint(screen), p, 2e-3f);
    // The ray through that screen point passes through the world point.
    const engine::Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
    const glm::vec3 toPoint = p - ray.origin;
    // The dot product gives the distance along the ray to the spot nearest the point, provided the
    // direction has unit length. That spot equals the point only when the ray passes through it.
    ExpectNear(ray.GetPoint(glm::dot(toPoint, ray.direction)), p, 2e-3f);
  }
}

TEST_F(CameraTest, FieldOfViewSpansTheScreenHeight) {
  // glm takes w first, so this is the identity rotation and the camera looks along +Z. The offset
  // (0, 4, 4) then lies 45 degrees above the axis, half of the 90-degree vertical field.
  camera.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  camera.SetFieldOfView(90);
  // At distance d the top edge of the screen is d * tan(45°) above the axis.
  const glm::vec3 top = camera.WorldToScreenPoint(camera.GetTransform().Position() + glm::vec3(0, 4, 4));
  EXPECT_NEAR(top.y, 800.0f, 0.05f);
}

TEST(CameraMain, PrefersTheMainCameraTagAndSkipsDisabledCameras) {
  SceneFixture scene;
  EXPECT_EQ(engine::Camera::Main(), nullptr);
  auto& other = scene.Make("Other").AddComponent<engine::Camera>();
  // With no tagged camera, an enabled untagged one serves as the main camera.
  EXPECT_EQ(engine::Camera::Main(), &other);
  engine::GameObject& mainObject = scene.Make("Main");
  mainObject.SetTag("MainCamera");
  auto& main = mainObject.AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(), &main);
  // Disabling the tagged camera sends the choice back to the untagged one, so the tag counts only
  // while its camera is enabled.
  main.SetEnabled(false);
  EXPECT_EQ(engine::Camera::Main(), &other);
  mainObject.SetActive(true);
  main.SetEnabled(true);
  other.SetDepth(-1);
  main.SetDepth(1);
  // Cameras are listed from the lowest depth to the highest, here -1 and then 1.
  EXPECT_EQ(engine::Camera::AllCameras(), (std::vector<engine::Camera*>{&other, &main}));
}

}  // namespace
