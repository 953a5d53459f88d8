#pragma once

// Registration of the actors' shared frame animations in the engine's animation cache. Each
// is built once: a name already in the cache is left as it is, so a screen built twice keeps
// the animations (and any delay a door changed on them) of the first build.

#include <string>

namespace actors {

// Frames `format` with i from `first` to `last` (counting down when last < first), `delay`
// seconds each.
void registerNumberedAnimation(const std::string& name, const char* format, int first, int last,
                               float delay);

}  // namespace actors
