#pragma once

// Text from outside (a command line, a script, a file name) as it may be shown in a message:
// control bytes become \xNN and a byte-order mark \uFEFF, so a message can neither move the
// terminal's cursor nor hide what was really typed.

#include <string>
#include <string_view>

namespace eng {

std::string printableText(std::string_view text);

}  // namespace eng
