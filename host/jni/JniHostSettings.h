#pragma once

// Where the phone project's Java side lives. Names are in JNI form: package parts separated
// by "/", nested classes joined with "$". The defaults are the phone project's own classes.

#include <string>

namespace host {

struct JniHostSettings {
    // Offers every game-to-host call as a static method named and typed as in JniHost.h, and
    // declares `static native float windowSizeX()` and `windowSizeY()`.
    std::string activityClass = "com/tavoro/midnightward/MidnightWardActivity";
    // Declares `native void hintNormCompleted(int done)` (static or not).
    std::string hintRewardClass = "com/tavoro/midnightward/HintReward";
    // Declares `native void tweetCompleted(int result)` (static or not).
    std::string tweetRewardClass = "com/tavoro/midnightward/TweetReward";
};

}  // namespace host
