#pragma once
// engine/render/ParticleSystem.h — CPU particles: bursts and a steady stream of camera-facing
// quads that fly, fall, shrink and fade.
//
// Particles live in world space: moving the system does not drag the ones already emitted.
// Emission follows the system's clock: "duration" seconds per cycle, repeated while "looping";
// "bursts" emit a count at a time into each cycle, "rateOverTime" emits per second.
// Stop() ends emission and lets the living particles finish; Clear() removes them at once.
// IsPlaying() is true from Play() until Stop(), or until a non-looping cycle has ended and its last
// particle died. Time is scaled game time unless "useUnscaledTime" is set.
//
// JSON: { "type": "ParticleSystem", "duration": 1, "looping": false, "playOnAwake": true,
//         "startLifetime": [0.5, 1], "startSpeed": [2, 4], "startSize": 0.2,
//         "startColor": [1, 0.8, 0.2, 1], "endColor": [1, 0.8, 0.2, 0], "endSize": 0.0 (optional, a
//         multiple of the start size), "gravity": 1, "rateOverTime": 0,
//         "bursts": [{"time": 0, "count": 30}], "shape": "Sphere" | "Cone" | "Point",
//         "radius": 0.1, "angle": 25, "maxParticles": 1000, "texture": "Textures/Spark",
//         "seed": 0 (0: a new random seed), "useUnscaledTime": false }
// A number or [min, max] for the ranges.
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/detail/DrawItem.h"

namespace engine {

class Texture;

class ParticleSystem : public Component, public detail::Drawable {
 public:
  struct Range {
    float min = 0, max = 0;
  };
  struct Burst {
    float time = 0;
    int count = 0;
  };
  enum class Shape { Sphere, Cone, Point };
  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0;
    float lifetime = 1;
    float size = 1;
  };
  struct Settings {
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    Range startLifetime{5, 5};
    Range startSpeed{5, 5};
    Range startSize{1, 1};
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    float endSize = 1;  // multiple of the start size at the end of a particle's life
    float gravity = 0;  // multiple of 9.81 m/s² downwards
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    Shape shape = Shape::Cone;
    float radius = 1;
    float angle = 25;  // cone half-angle, degrees
    int maxParticles = 1000;
    bool useUnscaledTime = false;
  };

  ParticleSystem();
  ~ParticleSystem() override;

  void Play();
  void Stop();
  void Clear();
  // Emits count particles now, whether or not the system plays.
  void Emit(int count);
  bool IsPlaying() const { return _playing; }
  bool IsAlive() const { return _playing || !_particles.empty(); }
  std::size_t ParticleCount() const { return _particles.size(); }
  const std::vector<Particle>& Particles() const { return _particles; }
  float Time() const { return _time; }  // seconds into the current cycle

  Settings& GetSettings() { return _settings; }
  const Settings& GetSettings() const { return _settings; }
  void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
  void SetSeed(unsigned seed) { _random.seed(seed); }
  // Advances by dt seconds; Update() calls it with the frame's delta time.
  void Simulate(float dt);

  void ReadFields(FieldReader& fields) override;
  void Collect(const detail::ViewInfo& view, detail::DrawSink& sink) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float Pick(const Range& range);
  void EmitOne();
  void AdvanceEmission(float from, float to);

  Settings _settings;
  std::shared_ptr<Texture> _texture;
  std::vector<Particle> _particles;
  std::mt19937 _random;
  float _time = 0;
  float _emitDebt = 0;  // fractional particles owed by the rate
  bool _playing = false;
  bool _cycleDone = false;
};

}  // namespace engine
