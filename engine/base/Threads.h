#pragma once

// Whether this build may start threads: a browser build without thread support may not, and
// does the work on the caller's thread instead.

namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace eng
