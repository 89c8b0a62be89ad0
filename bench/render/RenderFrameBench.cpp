// CPU cost of one frame of a busy showcase: 500 lit primitives, a particle burst and 200 UI
// elements (100 panels, 100 labels) drawn through Draw2D.
//   BuildFrame          culling, sorting, batching and recording the 2D draws; no GL at all
//   BuildAndSubmitFrame the same plus every GL call of the frame (the GPU work is waited for
//                       outside the timed part; on Mesa's software renderer the vertex shading
//                       still runs inside the draw calls, see the quads-only variant)
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/detail/Draw2DList.h"
#include "engine/render/detail/FrameBuilder.h"
#include "engine/window/Window.h"

namespace {

struct BusyScene {
  explicit BusyScene(bool quadsOnly = false) {
    engine::Screen::SetSize(540, 960);
    engine::Screen::SetResolution(540, 960);
    engine::GameObject& camera = runtime.CreateObject("Camera");
    camera.GetTransform().SetPosition({0, 12, -30});
    camera.GetTransform().SetEulerAngles({20, 0, 0});
    camera.AddComponent<engine::Camera>();
    runtime.CreateObject("Sun").AddComponent<engine::Light>().GetTransform().SetEulerAngles({50, -30, 0});
    const char* meshes[] = {"Box", "Sphere", "Cylinder", "Capsule", "Box", "Sphere"};
    for (int i = 0; i < 500; ++i) {
      engine::GameObject& o = runtime.CreateObject("Primitive");
      o.GetTransform().SetPosition({static_cast<float>(i % 25) - 12.0f, 0.5f, static_cast<float>(i / 25) * 1.5f});
      auto& r = o.AddComponent<engine::MeshRenderer>();
      r.SetMesh(std::string(quadsOnly ? "Quad" : meshes[i % 6]));
      r.GetMaterial().SetColor({0.3f + 0.002f * static_cast<float>(i), 0.5f, 0.7f, 1});
    }
    engine::GameObject& burst = runtime.CreateObject("Burst");
    auto& particles = burst.AddComponent<engine::ParticleSystem>();
    particles.SetSeed(3);
    particles.Emit(80);
  }
  static void DrawUi() {
    engine::TextStyle style;
    style.size = 22;
    style.alignH = engine::TextAlignH::Center;
    style.alignV = engine::TextAlignV::Middle;
    for (int i = 0; i < 100; ++i) {
      const engine::Rect2D rect{static_cast<float>(i % 5) * 108, static_cast<float>(i / 5) * 48, 100, 40};
      engine::Draw2D::DrawRect(rect, {0.1f, 0.1f, 0.2f, 0.8f});
      engine::Draw2D::DrawText(fmt::format("{}K", 12 + i), rect, style);
    }
  }
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
};

void BuildFrame(benchmark::State& state) {
  engine::log::SetStderrEnabled(false);
  BusyScene scene;
  engine::detail::SetDraw2DRecording(true);
  engine::detail::FrameBuilder builder;
  engine::detail::FramePacket packet;
  for (auto _ : state) {
    engine::detail::CurrentDraw2D().Clear();
    builder.Build(packet);
    BusyScene::DrawUi();
    benchmark::DoNotOptimize(packet.instances.data());
  }
  state.counters["instances"] = static_cast<double>(packet.instances.size());
  state.counters["batches"] = static_cast<double>(packet.passes[0].batches.size());
  state.counters["ui_vertices"] = static_cast<double>(engine::detail::CurrentDraw2D().vertices.size());
  engine::detail::SetDraw2DRecording(false);
}
BENCHMARK(BuildFrame)->Unit(benchmark::kMillisecond);

void BuildAndSubmitFrame(benchmark::State& state) {
  engine::log::SetStderrEnabled(false);
  std::string error;
  auto window = engine::Window::Open({.hidden = true, .vsync = false}, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  BusyScene scene(state.range(0) == 1);
  {
    engine::SceneRenderer renderer;
    for (auto _ : state) {
      engine::detail::CurrentDraw2D().Clear();
      BusyScene::DrawUi();
      renderer.RenderFrame(window->DrawableWidth(), window->DrawableHeight());
      state.PauseTiming();
      glFinish();
      state.ResumeTiming();
    }
  }
}
// Arg 0: the primitive mix. Arg 1: quads only, which leaves out the vertex shading that Mesa's
// software renderer does inside the draw calls, so what remains is the submission itself.
BENCHMARK(BuildAndSubmitFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
