#pragma once
// engine/core/Runtime.h — the running engine: scene tree, frame loop, clock and application events.
//
// One Runtime exists at a time and is reachable through Runtime::Current(); it is created by the
// executable (or by a test) and tears the whole scene down when destroyed.
//
// Per-run services (the tween runner, UI routing, input state, caches, the physics world, ...)
// live in the Runtime's typed slots: Service<T>() makes one on first use and the Runtime destroys
// them after its scene, newest first. Nothing per-run is process-wide, so two Runtimes made one
// after the other share no state.
//
// The frame, in order:
//   1. time advances (real clock, or by what Step() is given on the virtual clock)
//   2. Start of components created since the last frame
//   3. fixed steps to catch up with game time: FixedUpdate, hooks(Fixed), fixed-update routines
//   4. hooks(EarlyUpdate): platform events and input, HTTP transfers
//   5. Update
//   6. routines (next frame, seconds, conditions)
//   7. hooks(AfterRoutines): tweens
//   8. LateUpdate
//   9. hooks(Render)
//  10. end-of-frame routines
//  11. objects and components destroyed during the frame are removed (OnDisable, OnDestroy)
// While the application is paused the frames go on, but only real time advances: game and unscaled
// time stand still (no fixed steps, tweens or timed waits move), so the game resumes where it was,
// while real-time waits, HTTP and the platform hooks carry on.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineHost.h"
#include "engine/core/ServiceSlots.h"

namespace engine {

enum class ClockMode { Real, Virtual };

enum class FramePhase { Fixed, EarlyUpdate, AfterRoutines, Render, Count };

struct RuntimeOptions {
  ClockMode clock = ClockMode::Real;
  bool headless = true;  // no window; the presentation layer may open one otherwise
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch never turns into a burst of fixed steps
  // Run() on the virtual clock: frames of this length, back to back, as fast as the CPU allows.
  double virtualFrameSeconds = 1.0 / 60.0;
  std::optional<std::uint32_t> seed{};  // fixes every random stream of the run (engine::Random)
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();  // programming error (throws) when none exists
  static bool Exists();

  const RuntimeOptions& Options() const { return _options; }

  // --- scene tree ---
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject& object);    // takes effect at the end of the frame
  void Destroy(Component& component);  // takes effect at the end of the frame
  void DestroyImmediate(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);  // the object's root survives LoadScene
  std::size_t RootCount() const { return _roots.size(); }
  GameObject& Root(std::size_t index) const { return *_roots.at(index); }
  GameObject* FindObject(std::string_view name) const;  // first live object of that name, depth first
  // Destroys every root not kept with DontDestroyOnLoad, right away. The new scene's objects are
  // then created by the caller (Assets::LoadScene does both).
  void UnloadScene();

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& root : _roots)
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& root : _roots) root->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }

  // Instantiation builds a subtree off-line; the lifecycle starts when it goes live.
  void BeginBuild() { ++_building; }
  void EndBuild(GameObject& root);
  void CancelBuild() { --_building; }

  // --- frame loop ---
  void Step(double realSeconds);                    // one frame
  void StepFrames(int frames, double realSeconds);  // several frames of the same length
  // Runs frames until Quit() or the time limit (<= 0: none). Returns when done; the quit path
  // (OnApplicationQuit, teardown of the scene) has run by then. On the real clock frames are
  // paced; on the virtual clock they are virtualFrameSeconds long and run back to back, and the
  // limit counts virtual seconds.
  void Run(double quitAfterSeconds = 0);
  void Quit();  // asks the loop to stop after this frame
  bool IsQuitRequested() const { return _quitRequested; }
  // The quit path on its own: application-quit callbacks and event, once.
  void RunQuitPath();

  HandlerId AddFrameHook(FramePhase phase, std::function<void()> hook);
  void RemoveFrameHook(FramePhase phase, HandlerId id);
  // Pacing for the real clock: the presentation layer installs vsync-aware pacing; without it the
  // loop sleeps to TargetFrameRate (60 when unset).
  void SetFramePacer(std::function<void(double frameStartSeconds)> pacer) { _pacer = std::move(pacer); }

  // --- application events (from the window, signals or tests) ---
  void SetApplicationPaused(bool paused);
  void SetApplicationFocused(bool focused);
  bool IsApplicationPaused() const { return _paused; }
  Event<bool>& ApplicationPaused() { return _pausedEvent; }
  Event<bool>& ApplicationFocused() { return _focusedEvent; }
  Event<>& ApplicationQuitting() { return _quittingEvent; }

  RoutineHost& Routines() { return _routines; }

  // --- per-run services ---
  // The one T of this run, made on first use with T(Runtime&) or T(). Services are destroyed
  // after the scene (components may still use them in OnDestroy), in reverse order of creation.
  template <class T>
  T& Service() {
    return _services.Get<T>(*this);
  }
  // The service when it exists, without making it (for code that runs during teardown).
  template <class T>
  T* FindService() const {
    return _services.Find<T>();
  }

  // --- time (read through engine::Time) ---
  struct Clock {
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
    double gameTime = 0, unscaledTime = 0, virtualRealtime = 0, fixedTime = 0;
    double stepSeconds = 0;  // what this frame's Step() was given, unrounded (recordings keep it)
    long long frameCount = 0;
    int targetFrameRate = -1;
    int vSyncCount = 1;
    bool inFixedStep = false;
    // How far game time has run past the last fixed step, in steps (0 to 1): the blend that
    // interpolated poses use between the last two steps.
    float fixedStepFraction = 0;
  };
  Clock& GetClock() { return _clock; }
  double RealtimeSinceStartup() const;

 private:
  friend class GameObject;
  friend class Component;

  void RegisterComponent(Component& component);
  void RunPendingStarts();
  void ForEachComponent(void (*call)(Component&));
  void RunFixedSteps();
  void RunHooks(FramePhase phase);
  void ProcessDestroyQueue();
  void RemoveObject(GameObject& object);  // OnDisable/OnDestroy for the subtree, then free it
  void RemoveComponent(Component& component);
  void Broadcast(const std::function<void(Component&)>& call);
  std::unique_ptr<GameObject> Detach(GameObject& object);

  void DestroyServices();

  RuntimeOptions _options;
  Clock _clock;
  ServiceSlots _services;
  std::vector<std::unique_ptr<GameObject>> _roots;
  std::vector<Component*> _components;  // every live component, in creation order
  std::vector<Ref<Component>> _pendingStart;
  std::vector<Ref<Object>> _destroyQueue;
  RoutineHost _routines;
  std::vector<Event<>> _hooks;
  std::function<void(double)> _pacer;
  Event<bool> _pausedEvent, _focusedEvent;
  Event<> _quittingEvent;
  double _fixedAccumulator = 0;
  double _realStart = 0;
  int _building = 0;
  bool _quitRequested = false;
  bool _quitPathRan = false;
  bool _paused = false;
  bool _tearingDown = false;
};

}  // namespace engine
