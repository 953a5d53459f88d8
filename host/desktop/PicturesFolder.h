#pragma once

// Where a desktop keeps the user's pictures (the XDG "PICTURES" user folder), and saving a copy
// of a picture there under a fresh name.

#include <functional>
#include <string>

namespace host {

using EnvLookup = std::function<const char*(const char*)>;

// XDG_PICTURES_DIR from the environment or from user-dirs.dirs in XDG_CONFIG_HOME (or
// ~/.config), "$HOME/..." expanded; ~/Pictures when neither names one; empty without a home.
std::string picturesFolder(const EnvLookup& getenv);

// Copies `source` into `folder` (made if missing) as "midnight-ward-<stamp>.png", never over an
// existing file. The saved path, or empty when it could not be written.
std::string savePictureCopy(const std::string& source, const std::string& folder,
                            const std::string& stamp);

}  // namespace host
