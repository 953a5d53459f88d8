#pragma once

// Where the tracked finger is. The values look like bits but only one holds at a time.
// InputLayer re-exports these as InputLayer::TouchStatus.

enum TouchStatus : int {
    TouchNone = 1,
    TouchLeft = 2,  // x at most half the window width
    TouchRight = 4,
};
