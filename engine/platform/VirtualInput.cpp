/*
 * Holds the one input state the process shares, built on first use.
 */
#include "engine/platform/VirtualInput.h"

namespace eng {

VirtualInput& VirtualInput::shared() {
    static VirtualInput input;
    return input;
}

}  // namespace eng
