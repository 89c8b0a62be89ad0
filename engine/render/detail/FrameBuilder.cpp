/*
 * Turns the scene into a FramePacket that a renderer can draw without looking at the scene again.
 * Build copies the light and ambient, then makes one pass per camera: each active Drawable hands
 * its items to a Collector, which drops those outside the view and splits the rest into the
 * builder's opaque and transparent lists. Those lists are sorted, and Append writes them out as
 * batches. All passes share one instance array, so batches address it by range and must be
 * appended in draw order.
 */
#include "engine/render/detail/FrameBuilder.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Skybox.h"
#include "engine/render/detail/ActiveSet.h"

namespace engine::detail {
namespace {

// The six planes of a view volume, from a view-projection matrix (normals point inwards).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
  // GLM stores columns, so the transpose makes t[i] row i of m. A point is inside when -w <= x <=
  // w in clip space, which gives the planes row 3 plus and minus row 0, and likewise for y and z.
  const glm::mat4 t = glm::transpose(m);
  std::array<glm::vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // With unit normals the plane equation yields a distance in world units, which OutsideFrustum
  // can compare with a radius.
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

// Errs towards keeping: a sphere near a corner can pass all six planes and still be out of view.
bool OutsideFrustum(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
  return false;
}

// The longest basis column, so a mesh scaled by (1, 3, 2) gets its bounding radius times 3 and is
// not culled too early.
float MaxScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Leaves out transparent because only the opaque list is sorted by it.
auto BatchKey(const DrawItem& item) { return std::make_tuple(item.shader, item.mesh, item.texture, item.twoSided); }

bool SameBatch(const DrawBatch& batch, const DrawItem& item) {
  return batch.mesh == item.mesh && batch.texture == item.texture && batch.shader == item.shader &&
         batch.transparent == item.transparent && batch.twoSided == item.twoSided;
}

void Append(FramePacket& packet, CameraPass& pass, const DrawItem& item) {
  // A batch must be one unbroken run of instances. Items A, A, B starting at instance 0 become
  // batches (first 0, count 2) and (first 2, count 1).
  if (pass.batches.empty() || !SameBatch(pass.batches.back(), item) ||
      pass.batches.back().first + pass.batches.back().count != packet.instances.size()) {
    pass.batches.push_back(DrawBatch{item.mesh, item.texture, item.shader, item.transparent, item.twoSided,
                                     static_cast<unsigned>(packet.instances.size()), 0});
  }
  packet.instances.push_back(item.instance);
  ++pass.batches.back().count;
}

SkyGradient GradientOf(const Material& m) { return SkyGradient{m.topColor, m.horizonColor, m.bottomColor, m.exponent}; }

}  // namespace

class FrameBuilder::Collector : public DrawSink {
 public:
  Collector(FrameBuilder& builder, const glm::mat4& viewProjection, const glm::vec3& eye)
      : _builder(builder), _planes(FrustumPlanes(viewProjection)), _eye(eye) {}
  void Add(const DrawItem& item) override {
    if (item.mesh == nullptr) return;
    const glm::mat4& model = item.instance.model;
    const glm::vec3 centre = glm::vec3(model * glm::vec4(item.mesh->BoundsCenter(), 1));
    if (OutsideFrustum(_planes, centre, item.mesh->BoundsRadius() * MaxScale(model))) return;
    if (item.transparent) {
      const glm::vec3 d = centre - _eye;
      // Squared distance sorts the same way as distance.
      _builder._transparent.emplace_back(glm::dot(d, d), item);
    } else {
      _builder._opaque.push_back(item);
    }
  }

 private:
  FrameBuilder& _builder;
  std::array<glm::vec4, 6> _planes;
  glm::vec3 _eye;
};

void FrameBuilder::Build(FramePacket& packet) {
  packet.instances.clear();
  packet.passes.clear();
  const Light* light = Light::Active();
  // Without a light the packet keeps its earlier direction and colour, so read hasLight first.
  packet.hasLight = light != nullptr;
  if (light != nullptr) {
    packet.lightDirection = light->Direction();
    packet.lightColor = glm::vec3(light->GetColor()) * light->Intensity();
  }
  packet.ambient = glm::vec3(RenderSettings::AmbientLight());

  const auto& drawables = ActiveSet<Drawable>::Items();
  for (const Camera* camera : Camera::AllCameras()) {
    CameraPass& pass = packet.passes.emplace_back();
    pass.view = camera->ViewMatrix();
    pass.projection = camera->ProjectionMatrix();
    pass.clear = camera->ClearFlags();
    pass.background = camera->BackgroundColor();
    const Skybox* own = camera->GetGameObject().GetComponent<Skybox>();
    // An enabled Skybox with a material on the camera's own object wins over the global one.
    const Material* sky = own != nullptr && own->IsEnabled() && own->GetMaterial() ? own->GetMaterial().get()
                                                                                   : RenderSettings::Skybox().get();
    pass.hasSky = sky != nullptr;
    if (sky != nullptr) pass.sky = GradientOf(*sky);

    const Transform& t = camera->GetGameObject().GetTransform();
    ViewInfo view{t.Position(), glm::mat4_cast(t.Rotation())};
    _opaque.clear();
    _transparent.clear();
    Collector collector(*this, pass.projection * pass.view, view.position);
    for (const Drawable* drawable : drawables) drawable->Collect(view, collector);

    std::sort(_opaque.begin(), _opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return BatchKey(a) < BatchKey(b); });
    // Farthest first for blending; stable, so items at equal distance keep the order they were
    // collected in.
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const DrawItem& item : _opaque) Append(packet, pass, item);
    for (const auto& [depth, item] : _transparent) Append(packet, pass, item);
  }
}

}  // namespace engine::detail
