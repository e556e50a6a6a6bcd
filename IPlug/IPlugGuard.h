// The boundary between the host and the plug-in. Every call that enters from
// the host (the entry point, the dispatcher, the audio and parameter
// callbacks, later the editor's window procedures) runs its body through
// GuardedCall: an exception thrown inside ends there and the host gets the
// fallback answer, never the exception. The body runs in the plug-in's own
// floating-point environment (IPlugFloatEnvironment).
#pragma once

#include <type_traits>
#include <utility>

#include "IPlugFloatEnvironment.h"

template <class Body>
auto GuardedCall(std::invoke_result_t<Body&> fallback, Body&& body) noexcept {
  const IPlugFloatEnvironment environment;
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

// For a call that answers nothing.
template <class Body>
void GuardedCall(Body&& body) noexcept {
  const IPlugFloatEnvironment environment;
  try {
    body();
  } catch (...) {
  }
}
