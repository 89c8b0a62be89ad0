#pragma once
// engine/core/Lifetime.h — "is the object that asked for this callback still there?"
//
// Components answer that with engine::Ref. Everything else that hands out callbacks (routines,
// timers, HTTP completions, one-shot handlers) owns a Lifetime and lets each callback carry an
// AliveToken taken from it; the callback checks IsAlive() before it touches its owner.
//
// Design decisions:
// - A copied or moved-into Lifetime is a new life: tokens name the object they were taken from.
// - End() ends the life early (a reset that keeps the object), for owners that are reused.
// - Nothing is allocated before the first Token(), so a Lifetime (and an Event that has one) can
//   be constant-initialized at namespace scope, free of static initialization order.
#include <memory>

namespace engine {

class AliveToken {
 public:
  AliveToken() = default;  // never alive
  bool IsAlive() const { return !_life.expired(); }

 private:
  friend class Lifetime;
  explicit AliveToken(std::weak_ptr<const void> life) : _life(std::move(life)) {}
  std::weak_ptr<const void> _life;
};

class Lifetime {
 public:
  constexpr Lifetime() = default;
  Lifetime(const Lifetime&) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  ~Lifetime() = default;

  AliveToken Token() const {
    if (!_life) _life = std::make_shared<const char>(0);
    return AliveToken(_life);
  }
  // Every token taken so far reads dead from now on; later tokens are alive again.
  void End() { _life.reset(); }

 private:
  mutable std::shared_ptr<const void> _life;
};

}  // namespace engine
