#pragma once

// Java's NewStringUTF takes "modified UTF-8", not UTF-8: characters beyond U+FFFF are written
// as their two UTF-16 surrogates of three bytes each, and U+0000 as C0 80. Handing it plain
// UTF-8 garbles every emoji (or aborts under CheckJNI), so the game's texts are converted.

#include <string>
#include <string_view>

namespace host {

// Malformed input becomes U+FFFD, one per maximal invalid subpart as Unicode recommends, so
// the result is always valid and never holds a zero byte.
std::string toModifiedUtf8(std::string_view utf8);

}  // namespace host
