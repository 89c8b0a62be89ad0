/*
 * Tests build a tree with the helpers here, queue pointer samples and then either step the runtime
 * or route the samples directly. What happened is read from two logs: recorders write pointer
 * events to one, and boxes write their names to the other as they are drawn. Both logs only grow,
 * so a test that compares a later stage has to clear them itself. Screen size, pointer queue,
 * multi-touch and drag threshold are global to the engine, which is why they are set anew for each
 * test.
 */
#pragma once
// A small screen-space scene for UI tests: one runtime on a virtual clock, a 1000 × 2000 screen
// and helpers that build canvases and elements and push pointer samples.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/PointerInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {

// A graphic that draws nothing but remembers how it was drawn.
class Box : public engine::Graphic {
 public:
  void Draw(const engine::UiRect& rect, float groupAlpha) const override {
    if (log != nullptr) log->push_back(GetGameObject().Name());
    lastAlpha = groupAlpha;
    lastRect = rect;
  }
  // May stay null: the box then leaves no log entry but still remembers its alpha and rectangle.
  std::vector<std::string>* log = nullptr;
  // Mutable because Draw is const. The starting value of -1 lies outside the alpha range and so
  // shows that the box was never drawn.
  mutable float lastAlpha = -1.0f;
  mutable engine::UiRect lastRect;
};

// Writes "<object>:<event>" for every pointer event it receives.
class Recorder : public engine::Component,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  // Keeps a reference to the log, so the vector has to be alive whenever an event arrives.
  explicit Recorder(std::vector<std::string>& log) : _log(log) {}
  void OnPointerEnter(const engine::PointerEventData& e) override { Note("enter", e); }
  void OnPointerExit(const engine::PointerEventData& e) override { Note("exit", e); }
  void OnPointerDown(const engine::PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(const engine::PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(const engine::PointerEventData& e) override { Note("click", e); }
  void OnBeginDrag(const engine::PointerEventData& e) override { Note("begindrag", e); }
  void OnDrag(const engine::PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(const engine::PointerEventData& e) override { Note("enddrag", e); }
  engine::PointerEventData last;

 private:
  // All handlers end here, so the log holds the events in the order they were delivered, and last
  // holds a copy of the newest event's data.
  void Note(const char* what, const engine::PointerEventData& e) {
    _log.push_back(GetGameObject().Name() + ":" + what);
    last = e;
  }
  std::vector<std::string>& _log;
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    // Other tests change these globals: one shrinks the screen and another turns multi-touch off.
    // Setting them here keeps the tests independent of the order they run in.
    engine::Screen::SetSize(1000, 2000);
    engine::PointerInput::Clear();
    engine::Input::SetMultiTouchEnabled(true);
    engine::EventSystem::SetDragThreshold(10.0f);
  }
  // A test may end with samples still queued, and the next runtime would otherwise receive them.
  ~UiFixture() override { engine::PointerInput::Clear(); }

  // Without a parent the canvas becomes a root object; with one it is nested, and its sorting
  // order matters once override sorting is switched on.
  engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0, engine::GameObject* parent = nullptr) {
    engine::GameObject& object = runtime.CreateObject(name, parent);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    return canvas;
  }

  // An element whose bottom-left corner sits at min and whose size is size, in its parent's units
  // (anchored at the parent's bottom-left corner, pivot at its own bottom-left corner).
  engine::GameObject& MakeElement(const std::string& name, engine::GameObject& parent, glm::vec2 min, glm::vec2 size,
                                  bool withBox = true) {
    engine::GameObject& object = runtime.CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    // With both anchors on the same point, the size delta is the size itself, and with the pivot
    // at zero the anchored position is the bottom-left corner. A min of (100, 200) and a size of
    // (300, 400) thus reach to (400, 600).
    rect.SetAnchorMin(glm::vec2(0.0f));
    rect.SetAnchorMax(glm::vec2(0.0f));
    rect.SetPivot(glm::vec2(0.0f));
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(min);
    // Tests that add a real graphic, or need none, pass false to keep the box out.
    if (withBox) object.AddComponent<Box>().log = &drawLog;
    return object;
  }

  Recorder& Record(engine::GameObject& object) { return object.AddComponent<Recorder>(events); }

  // Only queues the sample; handlers hear of it when the queue is routed or a frame is stepped.
  static void Push(engine::PointerSample::Phase phase, glm::vec2 at, int id = 0) {
    engine::PointerInput::Push(engine::PointerSample{id, phase, at, 0.0});
  }
  void Down(glm::vec2 at, int id = 0) { Push(engine::PointerSample::Down, at, id); }
  void MoveTo(glm::vec2 at, int id = 0) { Push(engine::PointerSample::Move, at, id); }
  void Up(glm::vec2 at, int id = 0) { Push(engine::PointerSample::Up, at, id); }
  // Routes what was pushed, as the frame hook would.
  void Route() { engine::EventSystem::ProcessPointerInput(); }
  // Delivers press and release in one go, without stepping a frame, so no component updates in
  // between.
  void Tap(glm::vec2 at, int id = 0) {
    Down(at, id);
    Up(at, id);
    Route();
  }

  engine::Runtime runtime{{.clock = engine::ClockMode::Virtual}};
  std::vector<std::string> events;
  std::vector<std::string> drawLog;
};

using Events = std::vector<std::string>;

}  // namespace ui_test
