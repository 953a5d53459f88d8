#pragma once

// The host's answers to the game: the native methods its Java classes declare, bound by
// RegisterNatives so the class names can be settings rather than symbol names. They forward
// to the bridge, which hands the game's part to the game loop; any Java thread may call them.
//
//   activity class      float windowSizeX()  "()F"   the width given to setWindowSize
//                       float windowSizeY()  "()F"   the height
//   hint-reward class   void hintNormCompleted(int done)    "(I)V"   done: posts "ShareDeHint"
//   tweet-reward class  void tweetCompleted(int result)     "(I)V"   posts "ChanceTime"

#include <jni.h>

#include "host/jni/JniHostSettings.h"

namespace host {

// `env` must see the host's classes (see JniHost). A missing class or native declaration is
// logged and skipped; true when all four were bound.
bool bindNativeMethods(JNIEnv* env, const JniHostSettings& settings);

}  // namespace host
