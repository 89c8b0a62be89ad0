#pragma once
// foundation/routines/IfExists.h — what a keyed start does when its key is already running.
//
// A named choice instead of a bare bool: at a call site a trailing `true` says nothing, and next
// to a time mode or a string key it is easily swapped or converted without a warning.
#include <cstdint>

namespace TarvoCoroutine {

enum class IfExists : std::uint8_t {
  Refuse,    // log "Coroutine ALREADY exists!" and start nothing
  Override,  // stop the running routine, then start the new one under its key
};

}  // namespace TarvoCoroutine
