/*
 * Simulates particles on the CPU and draws each as a textured quad facing the view. Each Update
 * moves and ages the live particles, removes the expired ones and then advances the emission
 * clock, which spawns new ones from bursts and a steady rate. Particles live in world space, so
 * moving the object affects only those emitted later. Play, Stop and the end of a cycle control
 * emission alone; particles already in flight carry on until they expire, or until disabling
 * clears them.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/ActiveSet.h"
#include "engine/render/detail/JsonColor.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

// A soft round dot, so untextured particles read as sparks rather than squares.
std::shared_ptr<Texture> DefaultDot() {
  static const std::shared_ptr<Texture> dot = [] {
    constexpr int n = 32;
    // All channels start at 255, so the dot stays white and takes on the particle colour; only
    // alpha is written below.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n) * n * 4, 255);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // Pixel centres mapped to -1..1 across the image; x = 0 gives -0.96875.
        const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
        const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        // The factor 2.5 keeps the dot opaque out to 0.6 of its radius, then fades it to zero at
        // the rim; at 0.8 it is about half opaque.
        rgba[(static_cast<std::size_t>(y) * n + x) * 4 + 3] =
            static_cast<std::uint8_t>(std::lround(255 * std::min(1.0f, a * 2.5f)));
      }
    }
    return Texture::FromPixels(n, n, std::move(rgba), "particle dot");
  }();
  return dot;
}

// A single number sets both ends, a reversed pair such as [3, 1] becomes 1 to 3, and an absent
// field leaves the default.
void ReadRange(FieldReader& fields, std::string_view name, ParticleSystem::Range& out) {
  const nlohmann::json* value = fields.Raw(name);
  if (value == nullptr) return;
  if (value->is_number()) {
    out.min = out.max = value->get<float>();
    return;
  }
  if (value->is_array() && value->size() == 2 && (*value)[0].is_number() && (*value)[1].is_number()) {
    out.min = (*value)[0].get<float>();
    out.max = (*value)[1].get<float>();
    if (out.min > out.max) std::swap(out.min, out.max);
    return;
  }
  fields.Fail(name, "expected a number or [min, max]");
}

void ReadBursts(FieldReader& fields, std::vector<ParticleSystem::Burst>& out) {
  const nlohmann::json* value = fields.Raw("bursts");
  if (value == nullptr) return;
  if (!value->is_array()) fields.Fail("bursts", "expected an array of {\"time\": seconds, \"count\": n}");
  for (std::size_t i = 0; i < value->size(); ++i) {
    const nlohmann::json& b = (*value)[i];
    const bool ok = b.is_object() && b.contains("count") && b["count"].is_number_integer() &&
                    b["count"].get<int>() >= 0 &&
                    (!b.contains("time") || (b["time"].is_number() && b["time"].get<float>() >= 0)) && b.size() <= 2;
    if (!ok) fields.Fail("bursts", fmt::format("entry {} must be {{\"time\": seconds, \"count\": n}}", i));
    // Entries are appended to those already in out; one without a time fires at 0, the start of
    // the cycle.
    out.push_back({b.value("time", 0.0f), b["count"].get<int>()});
  }
}

}  // namespace

// Without an authored seed a system draws its own from the run, so --seed fixes particles too.
ParticleSystem::ParticleSystem() : _texture(DefaultDot()), _random(Random::Generator("particles")()) {}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Play() {
  // Calling Play in mid-cycle changes nothing. Once a one-shot cycle is done it starts afresh,
  // even while old particles are still fading.
  if (_playing && !_cycleDone) return;
  _playing = true;
  _cycleDone = false;
  _time = 0;
  _emitDebt = 0;
}

void ParticleSystem::Stop() {
  _playing = false;
  _cycleDone = false;
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
  // Particles beyond maxParticles are dropped, not postponed. This works whether or not the system
  // is playing.
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < _settings.maxParticles; ++i) EmitOne();
}

float ParticleSystem::Pick(const Range& range) {
  // A fixed value draws no random number, so turning a range into a constant shifts the values
  // that follow for the same seed.
  if (range.max <= range.min) return range.min;
  return std::uniform_real_distribution<float>(range.min, range.max)(_random);
}

void ParticleSystem::EmitOne() {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const Transform& t = GetGameObject().GetTransform();
  // The point shape keeps these values: it emits from the object's origin along its +Z.
  glm::vec3 direction(0, 0, 1);
  glm::vec3 offset(0.0f);
  if (_settings.shape == Shape::Sphere) {
    // A uniform height plus a uniform angle spreads directions evenly over the sphere; two uniform
    // angles would crowd the poles.
    const float z = unit(_random) * 2 - 1, a = unit(_random) * glm::two_pi<float>();
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    direction = {r * std::cos(a), r * std::sin(a), z};
    // The cube root fills the ball evenly by volume; a plain uniform factor would bunch particles
    // near the centre.
    offset = direction * _settings.radius * std::cbrt(unit(_random));
  } else if (_settings.shape == Shape::Cone) {
    // Uniform over the spherical cap around +Z.
    const float cosMax = std::cos(glm::radians(std::clamp(_settings.angle, 0.0f, 90.0f)));
    // The angle is measured from the axis: 0 gives z = 1, straight ahead, and 90 gives the whole
    // half-sphere.
    const float z = 1 - unit(_random) * (1 - cosMax), a = unit(_random) * glm::two_pi<float>();
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    direction = {r * std::cos(a), r * std::sin(a), z};
    // The square root spreads start points evenly over the base disc. Reusing the angle a makes
    // each particle lean away from the axis on the side where it starts.
    const float spread = _settings.radius * std::sqrt(unit(_random));
    offset = {spread * std::cos(a), spread * std::sin(a), 0};
  }
  Particle p;
  p.position = t.TransformPoint(offset);
  // Only the rotation is applied, so the object's scale moves the start point but does not change
  // the speed.
  p.velocity = t.Rotation() * direction * Pick(_settings.startSpeed);
  // The floor keeps Collect's age / lifetime from dividing by zero.
  p.lifetime = std::max(1e-3f, Pick(_settings.startLifetime));
  p.size = Pick(_settings.startSize);
  _particles.push_back(p);
}

void ParticleSystem::AdvanceEmission(float from, float to) {
  for (const Burst& burst : _settings.bursts)
    if (burst.time >= from && burst.time < to) Emit(burst.count);
  // The fraction is carried over to later frames. At 6 per second and steps of 0.25 s, the first
  // step owes 1.5 and emits 1, the next owes 2 and emits 2.
  _emitDebt += _settings.rateOverTime * (to - from);
  const int whole = static_cast<int>(_emitDebt);
  _emitDebt -= static_cast<float>(whole);
  Emit(whole);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  const glm::vec3 fall(0, -_settings.gravity * kGravity * dt, 0);
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity += fall;
    p.position += p.velocity * dt;
  }
  // Expired particles go before emission starts, which frees their places under maxParticles. New
  // ones are then first drawn at age 0, where they were spawned.
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (_playing && !_cycleDone) {
    // The floor makes sure each pass of the loop uses up some time.
    const float duration = std::max(_settings.duration, 1e-3f);
    float remaining = dt;
    // A long frame may cover several cycles of a looping system; each one emits its bursts.
    for (int guard = 0; remaining > 0 && guard < 64; ++guard) {
      // With a duration of 1, a time of 0.8 and a step of 0.5, this emits for 0.8 to 1, wraps,
      // then emits for 0 to 0.3. After 64 passes the rest of the step is dropped.
      const float end = std::min(duration, _time + remaining);
      AdvanceEmission(_time, end);
      remaining -= end - _time;
      _time = end;
      if (_time < duration) break;
      if (!_settings.looping) {
        _cycleDone = true;
        break;
      }
      _time = 0;
    }
  }
  // A finished one-shot system counts as playing until its last particle is gone.
  if (_cycleDone && _particles.empty()) _playing = false;
}

void ParticleSystem::Update() { Simulate(_settings.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void ParticleSystem::OnEnable() {
  detail::ActiveSet<detail::Drawable>::Add(this);
  if (_settings.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  detail::ActiveSet<detail::Drawable>::Remove(this);
  // Without Stop and Clear, enabling again would resume the old cycle with stale particles.
  Stop();
  Clear();
}

void ParticleSystem::ReadFields(FieldReader& fields) {
  Settings& s = _settings;
  fields.Field("duration", s.duration);
  fields.Field("looping", s.looping);
  fields.Field("playOnAwake", s.playOnAwake);
  ReadRange(fields, "startLifetime", s.startLifetime);
  ReadRange(fields, "startSpeed", s.startSpeed);
  ReadRange(fields, "startSize", s.startSize);
  detail::ReadColorField(fields, "startColor", s.startColor);
  // Must sit between the two colour reads: with no endColor given, particles keep their start
  // colour instead of fading to the default.
  s.endColor = s.startColor;
  detail::ReadColorField(fields, "endColor", s.endColor);
  fields.Field("endSize", s.endSize);
  fields.Field("gravity", s.gravity);
  fields.Field("rateOverTime", s.rateOverTime);
  ReadBursts(fields, s.bursts);
  std::string shape;
  fields.Field("shape", shape);
  if (shape == "Sphere") s.shape = Shape::Sphere;
  else if (shape == "Cone") s.shape = Shape::Cone;
  else if (shape == "Point") s.shape = Shape::Point;
  else if (!shape.empty()) fields.Fail("shape", "expected \"Sphere\", \"Cone\" or \"Point\"");
  fields.Field("radius", s.radius);
  fields.Field("angle", s.angle);
  fields.Field("maxParticles", s.maxParticles);
  fields.Field("useUnscaledTime", s.useUnscaledTime);
  std::string texture;
  fields.Field("texture", texture);
  if (!texture.empty()) _texture = Texture::Load(texture);
  unsigned seed = 0;
  fields.Field("seed", seed);
  // A seed of 0 means none was given and keeps the one drawn in the constructor.
  if (seed != 0) SetSeed(seed);
}

void ParticleSystem::Collect(const detail::ViewInfo& view, detail::DrawSink& sink) const {
  // One quad serves all systems, and only the instance data differs from particle to particle.
  static const std::shared_ptr<Mesh> quad = Mesh::Primitive("Quad");
  detail::DrawItem item;
  item.mesh = quad.get();
  item.texture = _texture.get();
  item.shader = ShaderKind::Unlit;
  item.transparent = true;
  item.twoSided = true;
  for (const Particle& p : _particles) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // endSize is a factor on the start size, not a size: 0.4 with endSize 0 is 0.2 at half its
    // life.
    const float size = p.size * (1 + (_settings.endSize - 1) * t);
    item.instance.color = glm::mix(_settings.startColor, _settings.endColor, t);
    if (size <= 0 || item.instance.color.a <= 0) continue;
    // Scale applies first, then the view rotation that turns the quad to the camera, then the move
    // to its place. The object's own transform is left out because positions are already in world
    // space.
    glm::mat4 model = glm::translate(glm::mat4(1.0f), p.position) * view.rotation;
    item.instance.model = glm::scale(model, glm::vec3(size, size, 1));
    sink.Add(item);
  }
}

}  // namespace engine
