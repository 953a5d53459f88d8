#pragma once

// Checks a built resource root against the manifest: every named atlas, frame, file and map is
// there, decodes, has the listed size and passes its listed checks; no atlas holds a frame the
// manifest does not name.

#include <string>
#include <vector>

#include "Manifest.h"

namespace content {

struct CheckReport {
    std::vector<std::string> errors;
    int checkedEntries = 0;
    bool ok() const { return errors.empty(); }
};

// Paths of atlases, files and maps are under resourceRoot ("images/..." for atlases); "same"
// copies are relative to sourceRoot.
CheckReport checkContent(const Manifest& manifest, const std::string& resourceRoot,
                         const std::string& sourceRoot);

}  // namespace content
