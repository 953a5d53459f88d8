#include "host/jni/JniOnLoad.h"

#include "host/bridge/NativeInterface.h"
#include "host/jni/JniHost.h"
#include "host/jni/ThreadEnv.h"

namespace host {

jint installJniHostOnLoad(JavaVM* vm, const JniHostSettings& settings) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) != JNI_OK)
        return JNI_ERR;
    // Never destroyed: the VM outlives the library, and the process ends without unloading it.
    static JniHost* const phoneHost = new JniHost(vm, env, settings);
    installHost(phoneHost);
    return kJniVersion;
}

}  // namespace host
