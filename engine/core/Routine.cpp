/*
 * Manages the coroutine handle behind a Routine: moving passes the frame on and leaves the source
 * empty, MoveNext() resumes it, and the destructor frees it.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

Wait WaitForRoutine(Routine routine) { return WaitRoutine{std::make_shared<Routine>(std::move(routine))}; }

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrowing lets the handlers tell exception types apart. After a normal return the coroutine
    // goes to its final suspend point, so MoveNext() reports false.
    throw;
  } catch (const std::exception& e) {
    log::Error(fmt::format("Routine ended by an exception: {}", e.what()));
  } catch (...) {
    log::Error("Routine ended by an exception of unknown type");
  }
}

Routine::Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = std::exchange(other._handle, nullptr);
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

bool Routine::MoveNext() {
  // Resuming a finished coroutine is undefined behavior, so an ended routine is caught here and
  // may be stepped again harmlessly.
  if (!_handle || _handle.done()) return false;
  _handle.resume();
  return !_handle.done();
}

Wait& Routine::Current() {
  if (!_handle) throw std::logic_error("Routine::Current on an empty routine");
  return _handle.promise().current;
}

std::string Routine::TypeKey() const {
  if (!_handle) return {};
  // The frame starts with the resume entry point in both GCC's and Clang's coroutine ABI.
  void* resume = *static_cast<void* const*>(_handle.address());
  return fmt::format("Routine@{}", resume);
}

}  // namespace engine
