#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/PointerInput.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputState.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

struct Finger {
  PointerEventData data;
  std::vector<Ref<GameObject>> hovered;  // objects that got enter and not yet exit
  long long order = 0;                   // press order, to tell the first finger
};

struct Router {
  std::map<int, std::shared_ptr<Finger>> fingers;  // shared: a handler may end a gesture mid-call
  std::set<int> ignored;                           // fingers dropped by the multi-touch switch
  long long nextOrder = 0;
  float dragThreshold = 10.0f;
};

Router& State() { return Runtime::Current().Service<Router>(); }

template <class Handler>
bool HasHandler(const GameObject& object) {
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& c = object.ComponentAt(i);
    if (!c.IsDestroyPending() && c.IsActiveAndEnabled() && dynamic_cast<Handler*>(&c) != nullptr) return true;
  }
  return false;
}

// The first object from start up the parent chain that handles the event.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
  for (GameObject* o = start; o != nullptr; o = o->Parent())
    if (HasHandler<Handler>(*o)) return o;
  return nullptr;
}

// Sends the event to every handling component of one object. Components are collected first: a
// handler may add, remove or deactivate components of the same object.
template <class Handler>
bool Execute(GameObject* object, const PointerEventData& data, void (Handler::*method)(const PointerEventData&)) {
  if (object == nullptr) return false;
  std::vector<Ref<Component>> targets;
  for (std::size_t i = 0; i < object->ComponentCount(); ++i)
    if (dynamic_cast<Handler*>(&object->ComponentAt(i)) != nullptr) targets.emplace_back(&object->ComponentAt(i));
  bool handled = false;
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (c == nullptr || c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
    (dynamic_cast<Handler*>(c)->*method)(data);
    handled = true;
  }
  return handled;
}

template <class Handler>
bool Execute(const Ref<GameObject>& object, const PointerEventData& data,
             void (Handler::*method)(const PointerEventData&)) {
  return Execute<Handler>(object.Get(), data, method);
}

GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (a == nullptr || b == nullptr) return nullptr;
  for (GameObject* o = a; o != nullptr; o = o->Parent())
    if (o == b || b->IsDescendantOf(*o)) return o;
  return nullptr;
}

// The object and its ancestors up to (not including) stop, deepest first. Held as references:
// a handler on the way may destroy any of them.
std::vector<Ref<GameObject>> ChainUpTo(GameObject* from, const GameObject* stop) {
  std::vector<Ref<GameObject>> chain;
  for (GameObject* o = from; o != nullptr && o != stop; o = o->Parent()) chain.emplace_back(o);
  return chain;
}

// Exit for what the finger left, enter for what it reached, each from the deepest object up to
// (not including) the deepest object both share.
void UpdateHover(Finger& finger, GameObject* newEnter) {
  PointerEventData& d = finger.data;
  const Ref<GameObject> target = newEnter;
  if (newEnter == nullptr || d.pointerEnter.Get() == nullptr) {
    auto hovered = std::move(finger.hovered);
    finger.hovered.clear();
    d.pointerEnter = nullptr;
    for (auto it = hovered.rbegin(); it != hovered.rend(); ++it) Execute(*it, d, &IPointerExitHandler::OnPointerExit);
  }
  newEnter = target.Get();
  if (newEnter == nullptr || d.pointerEnter == newEnter) return;
  const auto leaving = ChainUpTo(d.pointerEnter.Get(), CommonRoot(d.pointerEnter.Get(), newEnter));
  const auto entering = ChainUpTo(newEnter, CommonRoot(d.pointerEnter.Get(), newEnter));
  d.pointerEnter = newEnter;
  for (const Ref<GameObject>& o : leaving) {
    std::erase_if(finger.hovered, [&o](const Ref<GameObject>& h) { return h == o || h.Get() == nullptr; });
    Execute(o, d, &IPointerExitHandler::OnPointerExit);
  }
  for (const Ref<GameObject>& o : entering) {
    finger.hovered.push_back(o);
    Execute(o, d, &IPointerEnterHandler::OnPointerEnter);
  }
}

void RecordPress(const PointerEventData& d) {
  InputState& input = InputState::Get();
  input.touches[d.pointerId] = d.position;
  if (d.pointerId != 0) return;
  input.firstDown = true;
  input.firstHeld = true;
  input.firstPosition = d.position;
  input.firstOverUi = d.rawPointerPress.Get() != nullptr;
}

void RecordMove(const PointerEventData& d) {
  InputState& input = InputState::Get();
  input.touches[d.pointerId] = d.position;
  if (d.pointerId == 0) input.firstPosition = d.position;
}

void RecordRelease(const PointerEventData& d) {
  InputState& input = InputState::Get();
  input.touches.erase(d.pointerId);
  if (d.pointerId != 0) return;
  input.firstUp = true;
  input.firstHeld = false;
  input.firstPosition = d.position;
}

void Press(int id, const glm::vec2& position, double time) {
  Router& router = State();
  auto finger = std::make_shared<Finger>();
  finger->order = router.nextOrder++;
  router.fingers[id] = finger;
  PointerEventData& d = finger->data;
  d.pointerId = id;
  d.position = d.pressPosition = position;
  d.pressTime = time;
  d.eligibleForClick = true;
  d.pointerCurrentRaycast = EventSystem::RaycastTopmost(position);
  d.rawPointerPress = d.pointerCurrentRaycast;
  UpdateHover(*finger, d.pointerCurrentRaycast.Get());
  GameObject* hit = d.pointerCurrentRaycast.Get();  // an enter handler may have destroyed it
  GameObject* press = FindHandler<IPointerDownHandler>(hit);
  // Set before the handler runs, so it sees itself as the pressed object.
  d.pointerPress = press != nullptr ? press : FindHandler<IPointerClickHandler>(hit);
  d.pointerDrag = FindHandler<IDragHandler>(hit);
  RecordPress(d);
  Execute(press, d, &IPointerDownHandler::OnPointerDown);
}

void Move(Finger& finger, const glm::vec2& position) {
  PointerEventData& d = finger.data;
  d.delta = position - d.position;
  d.position = position;
  d.pointerCurrentRaycast = EventSystem::RaycastTopmost(position);
  RecordMove(d);
  UpdateHover(finger, d.pointerCurrentRaycast.Get());
  if (d.pointerDrag.Get() == nullptr) return;
  if (!d.dragging && glm::length(position - d.pressPosition) >= State().dragThreshold) {
    Execute(d.pointerDrag, d, &IBeginDragHandler::OnBeginDrag);
    d.dragging = true;
  }
  if (!d.dragging) return;
  // A drag taken by another object than the press ends the press: it will not click.
  if (d.pointerPress.Get() != nullptr && d.pointerPress != d.pointerDrag) {
    Execute(d.pointerPress, d, &IPointerUpHandler::OnPointerUp);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  if (d.delta != glm::vec2(0.0f)) Execute(d.pointerDrag, d, &IDragHandler::OnDrag);
}

// Ends a gesture; cancelled ones (a dropped finger) send no click.
void Release(const std::shared_ptr<Finger>& finger, const glm::vec2& position, bool cancelled) {
  PointerEventData& d = finger->data;
  d.delta = position - d.position;
  d.position = position;
  d.pointerCurrentRaycast = cancelled ? nullptr : EventSystem::RaycastTopmost(position);
  RecordRelease(d);
  Execute(d.pointerPress, d, &IPointerUpHandler::OnPointerUp);
  GameObject* clickHandler = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.Get());
  if (!cancelled && d.eligibleForClick && d.pointerPress.Get() != nullptr && d.pointerPress == clickHandler)
    Execute(d.pointerPress, d, &IPointerClickHandler::OnPointerClick);
  if (d.dragging) Execute(d.pointerDrag, d, &IEndDragHandler::OnEndDrag);
  d.eligibleForClick = false;
  d.dragging = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
  UpdateHover(*finger, nullptr);
}

std::shared_ptr<Finger> Take(int id) {
  auto& fingers = State().fingers;
  auto it = fingers.find(id);
  if (it == fingers.end()) return nullptr;
  auto finger = it->second;
  fingers.erase(it);
  return finger;
}

void Route(const PointerSample& sample) {
  Router& router = State();
  switch (sample.phase) {
    case PointerSample::Down:
      // A second down without an up means the up was lost (focus change): end the old gesture.
      if (auto old = Take(sample.id)) Release(old, old->data.position, true);
      router.ignored.erase(sample.id);
      if (!InputState::Get().multiTouch && !router.fingers.empty()) {
        router.ignored.insert(sample.id);
        return;
      }
      Press(sample.id, sample.screenPos, sample.time);
      return;
    case PointerSample::Move:
      if (auto it = router.fingers.find(sample.id); it != router.fingers.end()) {
        auto finger = it->second;
        Move(*finger, sample.screenPos);
      }
      return;
    case PointerSample::Up:
      if (router.ignored.erase(sample.id) > 0) return;
      if (auto finger = Take(sample.id)) Release(finger, sample.screenPos, false);
      return;
  }
}

// A finger's moves within one drain collapse into its last one, so handlers see one drag per
// frame carrying the frame's movement (and the hit test runs once, not once per motion event).
// Downs and ups are never merged, so no press or release is lost.
std::vector<bool> SupersededMoves(const std::vector<PointerSample>& samples) {
  std::vector<bool> superseded(samples.size(), false);
  std::map<int, bool> laterMove;
  for (std::size_t i = samples.size(); i-- > 0;) {
    const PointerSample& s = samples[i];
    if (s.phase == PointerSample::Move) {
      superseded[i] = laterMove[s.id];
      laterMove[s.id] = true;
    } else {
      laterMove[s.id] = false;
    }
  }
  return superseded;
}

}  // namespace

GameObject* EventSystem::RaycastTopmost(const glm::vec2& screenPoint) {
  static std::vector<UiElement> elements;  // reused: hit tests run once per sample
  UiDrawList::Build(elements);
  GameObject* hit = nullptr;
  for (auto it = elements.rbegin(); it != elements.rend() && hit == nullptr; ++it)
    if (it->Catches(screenPoint)) hit = it->object;
  elements.clear();
  return hit;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  for (const auto& [id, finger] : State().fingers)
    if ((pointerId < 0 || id == pointerId) && finger->data.pointerCurrentRaycast.Get() != nullptr) return true;
  return false;
}

float EventSystem::DragThreshold() { return State().dragThreshold; }

void EventSystem::SetDragThreshold(float pixels) { State().dragThreshold = std::max(0.0f, pixels); }

void EventSystem::ProcessPointerInput() {
  InputState::Get().BeginFrame(Time::FrameCount());
  const std::vector<PointerSample> samples = PointerInput::Drain();
  const std::vector<bool> superseded = SupersededMoves(samples);
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (!superseded[i]) Route(samples[i]);
}

void EventSystem::DropAllButFirstFinger() {
  Router& router = State();
  if (router.fingers.size() < 2) return;
  auto first = std::min_element(router.fingers.begin(), router.fingers.end(),
                                [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
  std::vector<int> dropped;
  for (const auto& [id, finger] : router.fingers)
    if (id != first->first) dropped.push_back(id);
  for (int id : dropped) {
    if (auto finger = Take(id)) {
      router.ignored.insert(id);
      Release(finger, finger->data.position, true);
    }
  }
}

}  // namespace engine
