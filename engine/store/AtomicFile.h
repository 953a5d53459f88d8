#pragma once

// Replacing a file so that a crash at any moment leaves either the old or the new content.

#include <string>
#include <string_view>

namespace eng {

// Writes a temporary file in the same folder, fsyncs it, renames it over `path` and fsyncs
// the folder. False (with `error` set) when any step fails; the old file is then untouched.
bool writeFileAtomically(const std::string& path, std::string_view content,
                         std::string* error = nullptr);

}  // namespace eng
