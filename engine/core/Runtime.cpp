/*
 * Drives one scene through its frames. Step advances the clock, runs starts, fixed steps, updates,
 * routines and hooks in a set order, and ends by freeing what was queued for destruction; the
 * desktop loop in Run repeats it until quit or a time limit. The tree under _roots owns the
 * objects, while _components holds raw pointers that become null on removal and are compacted at
 * the end of a frame, so callbacks may create or remove components while a loop walks the list.
 * The Time functions work on the clock of the current runtime.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Time.h"

namespace engine {
namespace {

Runtime* g_current = nullptr;

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Runtime::Runtime(RuntimeOptions options) : _options(options), _hooks(static_cast<std::size_t>(FramePhase::Count)) {
  // A throw from the constructor means the destructor never runs, so the runtime that already
  // exists keeps g_current.
  if (g_current != nullptr) throw std::logic_error("Only one engine::Runtime may exist at a time");
  g_current = this;
  _clock.fixedDeltaTime = options.fixedDeltaTime;
  _realStart = SteadySeconds();
}

Runtime::~Runtime() {
  _tearingDown = true;
  _routines.StopAll();
  // Tear down root by root so that OnDisable/OnDestroy see a consistent tree.
  while (!_roots.empty()) RemoveObject(*_roots.back());
  DestroyServices();
  // Cleared after the scene and services are gone, because OnDestroy callbacks and service
  // destructors may still call Current().
  g_current = nullptr;
}

void Runtime::DestroyServices() {
  // Newest first: a service may use an older one while it goes (physics bodies and their world).
  _services.DestroyAll();
}

Runtime& Runtime::Current() {
  if (g_current == nullptr) throw std::logic_error("No engine::Runtime exists");
  return *g_current;
}

bool Runtime::Exists() { return g_current != nullptr; }

double Runtime::RealtimeSinceStartup() const {
  // The virtual clock is the sum of the seconds given to Step, so it stands still between frames.
  return _options.clock == ClockMode::Real ? SteadySeconds() - _realStart : _clock.virtualRealtime;
}

// --- scene tree ------------------------------------------------------------------------------

GameObject& Runtime::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  ref._live = _building == 0;
  if (parent == nullptr) {
    _roots.push_back(std::move(object));
  } else {
    ref._parent = parent;
    parent->_children.push_back(std::move(object));
  }
  ref.RefreshActivation();
  return ref;
}

void Runtime::EndBuild(GameObject& root) {
  if (_building <= 0) throw std::logic_error("Runtime::EndBuild without BeginBuild");
  // Builds nest: with two open, the inner call only lowers the counter from 2 to 1, and the outer
  // one makes its root live.
  if (--_building > 0) return;
  root._live = true;
  root.RefreshActivation();
}

std::unique_ptr<GameObject> Runtime::Detach(GameObject& object) {
  auto& siblings = object._parent != nullptr ? object._parent->_children : _roots;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == &object) {
      // Ownership is taken out before the erase, which would otherwise free the object; the caller
      // decides when it dies.
      std::unique_ptr<GameObject> owned = std::move(*it);
      siblings.erase(it);
      return owned;
    }
  }
  throw std::logic_error("GameObject is not in the scene tree");
}

void Runtime::Destroy(GameObject& object) {
  if (object._destroyPending) return;
  object._destroyPending = true;
  _destroyQueue.emplace_back(&object);
}

void Runtime::Destroy(Component& component) {
  if (component._destroyPending) return;
  component._destroyPending = true;
  _destroyQueue.emplace_back(&component);
}

void Runtime::DestroyImmediate(GameObject& object) { RemoveObject(object); }

void Runtime::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->_parent != nullptr) root = root->_parent;
  root->_persistent = true;
}

GameObject* Runtime::FindObject(std::string_view name) const {
  std::vector<GameObject*> stack;
  // Pushed in reverse so that the first root, and below it the first child, is popped first. An
  // object that is inactive or pending destruction is not returned, but its children are still
  // searched.
  for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->_name == name && o->_activeInHierarchy && !o->_destroyPending) return o;
    for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

void Runtime::UnloadScene() {
  // The list is built first because RemoveObject changes _roots, and it holds Refs because a
  // callback may destroy another root on the way. Roots that callbacks create are not in it and
  // stay.
  std::vector<Ref<GameObject>> doomed;
  for (auto& root : _roots)
    if (!root->_persistent) doomed.emplace_back(root.get());
  for (auto& ref : doomed)
    if (GameObject* o = ref.Get()) RemoveObject(*o);
}

void Runtime::RegisterComponent(Component& component) {
  _components.push_back(&component);
  _pendingStart.emplace_back(&component);
}

void Runtime::RemoveComponent(Component& component) {
  if (component._removed) return;
  if (component._enabledCalled) {
    component._enabledCalled = false;
    component.OnDisable();
  }
  _routines.StopOwnedBy(&component);
  if (component._awake) component.OnDestroy();
  component._removed = true;
  // Nulled, not erased: ForEachComponent and Broadcast may be walking the list by index, and an
  // erase would shift entries under them.
  std::replace(_components.begin(), _components.end(), &component, static_cast<Component*>(nullptr));
}

void Runtime::RemoveObject(GameObject& object) {
  // Children first, like a tree unwinding; each component is told before it goes.
  while (!object._children.empty()) RemoveObject(*object._children.back());
  object._activeInHierarchy = false;
  for (std::size_t i = 0; i < object._components.size(); ++i) RemoveComponent(*object._components[i]);
  // A callback above may have re-parented or added objects under it; catch those too.
  while (!object._children.empty()) RemoveObject(*object._children.back());
  std::unique_ptr<GameObject> owned = Detach(object);
  owned.reset();
}

void Runtime::ProcessDestroyQueue() {
  // Destroying may queue more (OnDestroy destroying others): drain until empty.
  while (!_destroyQueue.empty()) {
    // The batch is moved out so that callbacks can queue into the member while this loop runs; the
    // outer loop picks those up.
    auto queue = std::move(_destroyQueue);
    _destroyQueue.clear();
    for (auto& ref : queue) {
      Object* o = ref.Get();
      // Already freed, for instance as a child of an object earlier in the batch.
      if (o == nullptr) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        RemoveObject(*go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        GameObject& owner = c->GetGameObject();
        // Must come before the erase, which frees the component: the callbacks still need it, and
        // its raw pointer in _components has to be cleared.
        RemoveComponent(*c);
        std::erase_if(owner._components, [c](const auto& p) { return p.get() == c; });
      }
    }
  }
  std::erase(_components, nullptr);
}

// --- frame loop ------------------------------------------------------------------------------

HandlerId Runtime::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  return _hooks[static_cast<std::size_t>(phase)].Subscribe(std::move(hook));
}

void Runtime::RemoveFrameHook(FramePhase phase, HandlerId id) {
  _hooks[static_cast<std::size_t>(phase)].Unsubscribe(id);
}

void Runtime::RunHooks(FramePhase phase) { _hooks[static_cast<std::size_t>(phase)].Raise(); }

void Runtime::RunPendingStarts() {
  if (_pendingStart.empty()) return;
  // Start may create components; they go into the emptied member and wait for the next call.
  auto pending = std::move(_pendingStart);
  _pendingStart.clear();
  for (auto& ref : pending) {
    Component* c = ref.Get();
    if (c == nullptr || c->_started || c->_removed) continue;
    if (!c->IsActiveAndEnabled() || !c->_awake) {
      _pendingStart.push_back(ref);  // starts once it is first enabled and active
      continue;
    }
    c->_started = true;
    c->Start();
  }
}

void Runtime::ForEachComponent(void (*call)(Component&)) {
  // Components added by a callback lie past count and wait for a later pass. The index also
  // survives the vector growing, where an iterator would not.
  const std::size_t count = _components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = _components[i];
    if (c != nullptr && c->_started && c->_enabledCalled && !c->_destroyPending) call(*c);
  }
}

void Runtime::RunFixedSteps() {
  const float step = _clock.fixedDeltaTime;
  // With a step of 0 the loop below would never end.
  if (step <= 0) return;
  _fixedAccumulator += _clock.deltaTime;
  // deltaTime is overwritten with the step while fixed code runs, so the frame's own value is kept
  // to put back.
  const float frameDelta = _clock.deltaTime;
  // A frame of 0.05 s with a step of 0.02 runs two steps and carries about 0.01 over, a fraction
  // of 0.5. The 1e-7 lets a step run when rounding leaves the sum a hair short; the remainder may
  // then be slightly negative, which the clamp below turns into 0.
  while (_fixedAccumulator >= step - 1e-7) {
    _fixedAccumulator -= step;
    _clock.inFixedStep = true;
    _clock.deltaTime = step;
    _clock.fixedTime += step;
    ForEachComponent([](Component& c) { c.FixedUpdate(); });
    RunHooks(FramePhase::Fixed);
    _routines.Step(RoutineHost::Phase::FixedUpdate);
    _clock.inFixedStep = false;
    _clock.deltaTime = frameDelta;
  }
  _clock.fixedStepFraction = static_cast<float>(std::clamp(_fixedAccumulator / step, 0.0, 1.0));
}

void Runtime::Step(double realSeconds) {
  realSeconds = std::max(0.0, realSeconds);
  _clock.frameCount += 1;
  _clock.stepSeconds = realSeconds;
  // In the background no game or unscaled time passes, so the game resumes where it was; real
  // time goes on, and with it real-time waits, HTTP and the platform hooks.
  const double played = _paused ? 0.0 : realSeconds;
  _clock.unscaledDeltaTime = static_cast<float>(played);
  // Only deltaTime is capped: with the default limit a hitch of 1 s at time scale 1 moves game
  // time by about 0.333 s but unscaled time by 1 s. The scale comes after the cap, so scale 2
  // gives about 0.667.
  const double clamped = std::min(played, static_cast<double>(_options.maximumDeltaTime));
  _clock.deltaTime = static_cast<float>(clamped * _clock.timeScale);
  _clock.unscaledTime += played;
  _clock.gameTime += _clock.deltaTime;
  _clock.virtualRealtime += realSeconds;

  RunPendingStarts();
  RunFixedSteps();
  RunHooks(FramePhase::EarlyUpdate);
  // Runs again so that components created in the fixed steps or EarlyUpdate hooks can get Start
  // before this frame's Update.
  RunPendingStarts();
  ForEachComponent([](Component& c) { c.Update(); });
  _routines.Step(RoutineHost::Phase::Frame);
  RunHooks(FramePhase::AfterRoutines);
  ForEachComponent([](Component& c) { c.LateUpdate(); });
  RunHooks(FramePhase::Render);
  _routines.Step(RoutineHost::Phase::EndOfFrame);
  ProcessDestroyQueue();
}

void Runtime::StepFrames(int frames, double realSeconds) {
  for (int i = 0; i < frames; ++i) Step(realSeconds);
}

#ifdef __EMSCRIPTEN__
// A page must hand the thread back to the browser after every frame, so the browser calls each
// frame on its display refresh instead. Run() does not return: emscripten unwinds the caller's
// stack, so whatever the frames use lives on the heap. A page is never quit, only hidden, which
// pauses the application (and saves); the quit path therefore never runs here.
void Runtime::Run(double /*quitAfterSeconds*/) {
  // Emscripten takes a plain function pointer, so the lambda can capture nothing: the runtime
  // travels as the void pointer and last is static.
  static double last = 0;
  last = RealtimeSinceStartup();
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto& runtime = *static_cast<Runtime*>(self);
        const double now = runtime.RealtimeSinceStartup();
        runtime.Step(now - last);
        last = now;
        if (runtime._pacer) runtime._pacer(now);  // draws; the browser itself paces the frames
      },
      this, 0, 1);
}
#else
void Runtime::Run(double quitAfterSeconds) {
  const double start = RealtimeSinceStartup();
  double last = start;
  while (!_quitRequested) {
    if (_options.clock == ClockMode::Virtual) {
      Step(_options.virtualFrameSeconds);
      // The sum of many frame lengths falls a hair short of the limit; that is not a frame more.
      if (quitAfterSeconds > 0 && RealtimeSinceStartup() - start >= quitAfterSeconds - 1e-9) break;
      continue;
    }
    const double frameStart = RealtimeSinceStartup();
    Step(frameStart - last);
    last = frameStart;
    if (quitAfterSeconds > 0 && RealtimeSinceStartup() - start >= quitAfterSeconds) break;
    if (_quitRequested) break;
    if (_pacer) {
      _pacer(frameStart);
    } else {
      // At a target of 30 the next frame is due 0.033 s after this one began; if Step took 0.010 s
      // the sleep is about 0.023 s, and a late frame does not sleep.
      const int fps = _clock.targetFrameRate > 0 ? _clock.targetFrameRate : 60;
      const double next = frameStart + 1.0 / fps;
      const double wait = next - RealtimeSinceStartup();
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
  }
  RunQuitPath();
}
#endif

void Runtime::Quit() { _quitRequested = true; }

void Runtime::RunQuitPath() {
  if (_quitPathRan) return;
  _quitPathRan = true;
  Broadcast([](Component& c) { c.OnApplicationQuit(); });
  _quittingEvent.Raise();
}

void Runtime::Broadcast(const std::function<void(Component&)>& call) {
  const std::size_t count = _components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = _components[i];
    // Disabled and not yet started components are called too, unlike in ForEachComponent.
    if (c != nullptr && c->_awake && !c->_removed) call(*c);
  }
}

void Runtime::SetApplicationPaused(bool paused) {
  // Set first so that callbacks asking IsApplicationPaused see the new state.
  _paused = paused;
  Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
  _pausedEvent.Raise(paused);
}

void Runtime::SetApplicationFocused(bool focused) {
  Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
  _focusedEvent.Raise(focused);
}

// --- engine::Time ----------------------------------------------------------------------------

namespace Time {
float DeltaTime() { return Runtime::Current().GetClock().deltaTime; }
float UnscaledDeltaTime() {
  auto& c = Runtime::Current().GetClock();
  return c.inFixedStep ? c.fixedDeltaTime : c.unscaledDeltaTime;
}
float TimeScale() { return Runtime::Current().GetClock().timeScale; }
void SetTimeScale(float scale) { Runtime::Current().GetClock().timeScale = std::max(0.0f, scale); }
float FixedDeltaTime() { return Runtime::Current().GetClock().fixedDeltaTime; }
// The floor bounds the work in RunFixedSteps: a frame of 0.333 s at 0.0001 already means some 3333
// steps.
void SetFixedDeltaTime(float seconds) { Runtime::Current().GetClock().fixedDeltaTime = std::max(0.0001f, seconds); }
double GameTime() { return Runtime::Current().GetClock().gameTime; }
double UnscaledTime() { return Runtime::Current().GetClock().unscaledTime; }
double RealtimeSinceStartup() { return Runtime::Current().RealtimeSinceStartup(); }
long long FrameCount() { return Runtime::Current().GetClock().frameCount; }
int TargetFrameRate() { return Runtime::Current().GetClock().targetFrameRate; }
void SetTargetFrameRate(int fps) { Runtime::Current().GetClock().targetFrameRate = fps; }
int VSyncCount() { return Runtime::Current().GetClock().vSyncCount; }
void SetVSyncCount(int count) { Runtime::Current().GetClock().vSyncCount = count < 0 ? 0 : count; }
}  // namespace Time

}  // namespace engine
