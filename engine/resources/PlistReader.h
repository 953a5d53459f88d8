#pragma once

// Apple XML property lists (the form atlas and particle files use), read into Values:
// dict -> ValueMap, array -> ValueVector, string/date/data -> string (data stays base64
// text), integer -> int (double when it does not fit), real -> double, true/false -> bool.

#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace eng {

struct PlistResult {
    bool ok = false;
    Value root;
    std::string error;  // why the text is not a plist, when !ok
};

PlistResult readPlist(std::string_view xml);

}  // namespace eng
