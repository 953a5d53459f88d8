#pragma once

#include <string>

namespace particlebake {

// The result screen's new-record particles as a particle-designer plist: pale petals of ash
// that drift down from above the top edge, turn blood red and fade before reaching the buttons.
std::string endingEmitterPlist(const std::string& textureFile);

}  // namespace particlebake
