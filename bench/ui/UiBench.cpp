// How the UI's per-frame work grows with the number of elements: the layout walk that both
// drawing and hit testing start from, and the routing of one tap.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/render/PointerInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// A list of rows, each an image with a label and a button, under one canvas.
void BuildRows(engine::Runtime& runtime, int rows) {
  engine::GameObject& canvas = runtime.CreateObject("canvas");
  canvas.AddComponent<engine::Canvas>();
  for (int i = 0; i < rows; ++i) {
    engine::GameObject& row = runtime.CreateObject("row", &canvas);
    auto& rect = row.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({500, 40});
    rect.SetAnchoredPosition({0, static_cast<float>(i % 40) * 45.0f - 900.0f});
    row.AddComponent<engine::Image>();
    row.AddComponent<engine::Button>();
    engine::GameObject& label = runtime.CreateObject("label", &row);
    label.AddComponent<engine::RectTransform>().StretchToParent();
    label.AddComponent<engine::Text>().SetText("Row");
  }
}

void BM_RaycastTopmost(benchmark::State& state) {
  engine::Screen::SetSize(1080, 1920);
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  BuildRows(runtime, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine::EventSystem::RaycastTopmost({540, 960}));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RaycastTopmost)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

// One frame with the UI's hooks (routing with no samples, the draw pass headless).
void BM_FrameWithUi(benchmark::State& state) {
  engine::Screen::SetSize(1080, 1920);
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  BuildRows(runtime, static_cast<int>(state.range(0)));
  for (auto _ : state) runtime.Step(1.0 / 60);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FrameWithUi)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

void BM_RouteTap(benchmark::State& state) {
  engine::Screen::SetSize(1080, 1920);
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  BuildRows(runtime, 256);
  for (auto _ : state) {
    engine::PointerInput::Push({0, engine::PointerSample::Down, {540, 960}, 0.0});
    engine::PointerInput::Push({0, engine::PointerSample::Up, {540, 960}, 0.0});
    engine::EventSystem::ProcessPointerInput();
  }
}
BENCHMARK(BM_RouteTap);

}  // namespace
