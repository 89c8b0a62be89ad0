/*
 * Feeds touches through the pointer queue and turns the controller's signals into comparable text.
 * Down, Move and Up queue one sample and step one frame; the event system routes it to the catcher
 * or the button, and what the controller raises reaches the lambdas of Record, which append to
 * events. The settings and component types must be in place before the scene is instantiated, and
 * listening starts one frame later, so start-up signals stay out of the log.
 */
#pragma once
// A 1000 × 2000 screen at 400 dpi (a 2-pixel drag threshold), a canvas with the input controller
// over a full-screen touch catcher and a button above it, on a virtual clock. Every raised event
// is written down as one line of text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/render/PointerInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiComponents.h"
#include "game/room/InputController.h"
#include "engine/core/ComponentRegistry.h"

namespace input_test {

using Game::Scripts::InputController;
using Events = std::vector<std::string>;

// Rounding noise of rotations would otherwise show as -9.5e-07.
inline float Snap(float x) { return std::abs(x) < 1e-4f ? 0.0f : x; }
// The g format drops trailing zeros, so 500.0f prints as 500 and expected lines can be written
// with short numbers.
inline std::string V(glm::vec2 v) { return fmt::format("({:g},{:g})", Snap(v.x), Snap(v.y)); }
inline std::string V(glm::vec3 v) { return fmt::format("({:g},{:g},{:g})", Snap(v.x), Snap(v.y), Snap(v.z)); }

// The button is a 100 × 100 square with its corner at (0,0) and comes after Input among the
// siblings, so it wins a touch at (50,50), while one at (500,1000) falls through to the catcher.
inline const nlohmann::json kScene = nlohmann::json::parse(R"({
  "name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Input", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "InputController", "raycastCatcher": "@catcher", "inputType": 2}],
     "children": [
       {"name": "Catcher", "id": "catcher", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": [0, 0, 0, 0]}]}]},
    {"name": "Button", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [0, 0], "sizeDelta": [100, 100]},
       {"type": "Image"}, {"type": "Button"}]}
  ]})");

struct InputFixture : ::testing::Test {
  InputFixture() {
    engine::Screen::SetSize(1000, 2000);
    engine::Screen::SetDpi(400.0f);
    // Screen, pointer queue and event system are static state shared by all tests in the process,
    // so each test sets them afresh.
    engine::PointerInput::Clear();
    engine::Input::SetMultiTouchEnabled(false);
    engine::EventSystem::SetDragThreshold(10.0f);
    engine::RegisterUiComponents();
    // The scene names this type as text, so it has to be registered before Instantiate.
    engine::ComponentRegistry::Register<InputController>("InputController");
    std::string error;
    engine::GameObject* scene = engine::Assets::Instantiate(engine::Template{"inline", kScene}, nullptr, &error);
    if (scene == nullptr) throw std::runtime_error(error);
    controller = scene->GetComponentInChildren<InputController>();
    catcher = scene->Find("Input/Catcher");
    Frame();
    Record();
  }
  ~InputFixture() override {
    // Runs while runtime and events still exist. IsPressed is static, so a test that ends with a
    // finger down would otherwise pass its press on to the next one.
    engine::PointerInput::Clear();
    controller->Reset();
  }

  void Record() {
    connections.push_back(
        engine::Connect(InputController::Pressed(), [this](bool on) { Note(fmt::format("Pressed {}", on)); }));
    connections.push_back(
        engine::Connect(InputController::PointerDown(), [this](glm::vec2 p) { Note("PointerDown " + V(p)); }));
    connections.push_back(engine::Connect(InputController::PointerUp(), [this] { Note("PointerUp"); }));
    connections.push_back(
        engine::Connect(InputController::DragBegin(), [this](glm::vec3 p) { Note("DragBegin " + V(p)); }));
    connections.push_back(engine::Connect(InputController::Dragging(),
                                          [this](glm::vec2 p, glm::vec2 d) { Note("Dragging " + V(p) + " " + V(d)); }));
    connections.push_back(engine::Connect(InputController::DragInProgress(), [this](glm::vec3 w, glm::vec3 d) {
      Note("DragInProgress " + V(w) + " " + V(d));
    }));
    // Scaled values are fractions of the screen: (200,400) on 1000 × 2000 is logged as
    // (0.2,0.2,0).
    connections.push_back(engine::Connect(InputController::ScaledDragging(), [this](glm::vec3 p, glm::vec3 d) {
      Note("ScaledDragging " + V(p) + " " + V(d));
    }));
    connections.push_back(engine::Connect(
        InputController::DragEnd(), [this](const engine::PointerEventData& e) { Note("DragEnd " + V(e.position)); }));
  }
  void Note(std::string line) { events.push_back(std::move(line)); }

  // Queues the sample without delivering it; the caller has to step a frame.
  static void Push(engine::PointerSample::Phase phase, glm::vec2 at) {
    engine::PointerInput::Push(engine::PointerSample{0, phase, at, 0.0});
  }
  // One frame: the pushed samples are routed, then routines run.
  void Frame() { runtime.Step(0.01); }
  void Down(glm::vec2 at) {
    Push(engine::PointerSample::Down, at);
    Frame();
  }
  void Move(glm::vec2 at) {
    Push(engine::PointerSample::Move, at);
    Frame();
  }
  void Up(glm::vec2 at) {
    Push(engine::PointerSample::Up, at);
    Frame();
  }

  // Declared first and so destroyed last, after the connections. It owns the scene that controller
  // and catcher point into.
  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  InputController* controller = nullptr;
  engine::GameObject* catcher = nullptr;
  std::vector<engine::Connection> connections;
  Events events;
};

}  // namespace input_test
