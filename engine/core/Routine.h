#pragma once
// engine/core/Routine.h — routines: procedures that run across frames.
//
// A routine is a C++20 coroutine used as a generator of wait instructions:
//
//     engine::Routine Blink(Lamp& lamp) {
//       for (;;) {
//         lamp.Toggle();
//         co_yield engine::WaitForSeconds(0.5f);          // game time
//         co_yield engine::WaitUntil([&] { return lamp.IsReady(); });
//       }
//     }
//
// The runtime's RoutineHost steps it: each step runs the body until the next co_yield (or the
// end) and keeps the yielded wait; the host resumes the routine once that wait is over.
// A Routine owns its coroutine frame; it is move-only, and destroying it destroys the frame.
//
// Design decisions:
// - Generator style (co_yield a Wait) rather than co_await, because the scheduler of the service
//   layer wraps routines and passes their waits on: MoveNext()/TakeCurrent() make that direct.
// - TypeKey() names the routine function: every call of one coroutine function gives the same
//   key within a process, different coroutine functions give different keys. It is taken from
//   the coroutine frame's resume entry point, which GCC and Clang both keep as the frame's first
//   word, so it needs no naming by the author. Keys are not stable across processes: never save one.
// - An exception escaping a routine body is a programming error: it is logged on the error
//   channel and ends that routine; the frame loop goes on.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class Routine;

struct WaitNextFrame {};
struct WaitEndOfFrame {};
struct WaitFixedUpdate {};
struct WaitSeconds {
  float seconds;
};
struct WaitSecondsRealtime {
  float seconds;
};
struct WaitCondition {
  std::function<bool()> predicate;
};
struct WaitRoutine {
  std::shared_ptr<Routine> routine;  // shared so that a Wait stays cheap to move around
};

// One wait instruction. The default is "until the next frame".
using Wait = std::variant<WaitNextFrame, WaitEndOfFrame, WaitFixedUpdate, WaitSeconds, WaitSecondsRealtime,
                          WaitCondition, WaitRoutine>;

inline Wait WaitForNextFrame() { return WaitNextFrame{}; }
inline Wait WaitForEndOfFrame() { return WaitEndOfFrame{}; }
inline Wait WaitForFixedUpdate() { return WaitFixedUpdate{}; }
inline Wait WaitForSeconds(float seconds) { return WaitSeconds{seconds}; }
inline Wait WaitForSecondsRealtime(float seconds) { return WaitSecondsRealtime{seconds}; }
inline Wait WaitUntil(std::function<bool()> predicate) { return WaitCondition{std::move(predicate)}; }
inline Wait WaitWhile(std::function<bool()> predicate) {
  return WaitCondition{[p = std::move(predicate)] { return !p(); }};
}
// Waits until another routine has run to its end; the host starts it at once.
Wait WaitForRoutine(Routine routine);

class Routine {
 public:
  struct promise_type {
    Wait current;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(Wait wait) {
      current = std::move(wait);
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;  // the empty routine: MoveNext() is false at once
  Routine(Routine&& other) noexcept;
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Runs the body to its next co_yield. False once the routine has ended (or is empty).
  bool MoveNext();
  // The wait yielded by the last MoveNext() that returned true.
  Wait& Current();
  Wait TakeCurrent() { return std::move(Current()); }

  bool IsEmpty() const { return !_handle; }
  bool IsDone() const { return !_handle || _handle.done(); }
  // See the banner; "" for an empty routine.
  std::string TypeKey() const;

 private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
  std::coroutine_handle<promise_type> _handle;
};

}  // namespace engine
