/*
 * Opens a shared library once, on first need, and looks up its functions by name; the handle is
 * never closed, so bound functions stay valid after this object is gone.
 */
#include "engine/platform/LazyLibrary.h"

#include "engine/base/Log.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace eng {

LazyLibrary::LazyLibrary(std::string what, std::initializer_list<const char*> fileNames)
    : what_(std::move(what)), fileNames_(fileNames.begin(), fileNames.end()) {}

bool LazyLibrary::open() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    // Failure uses up the one run too: no later call tries again, and only the last name's error
    // is logged.
    std::call_once(opened_, [this] {
        std::string why;
        for (const std::string& name : fileNames_) {
            // Its own symbols stay out of the global scope; what it needs (SDL) is there already.
            handle_ = dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
            if (handle_)
                return;
            const char* error = dlerror();
            why = error ? error : name;
        }
        ENG_LOG_WARN("library", "cannot open %s: %s", what_.c_str(), why.c_str());
    });
    return handle_ != nullptr;
#endif
}

void* LazyLibrary::symbol(const char* name) {
#ifdef __EMSCRIPTEN__
    (void)name;
    return nullptr;
#else
    // Without the handle test, dlsym could take a null handle as a request to search the global
    // scope.
    void* address = handle_ ? dlsym(handle_, name) : nullptr;
    if (!address)
        ENG_LOG_WARN("library", "%s has no %s", what_.c_str(), name);
    return address;
#endif
}

}  // namespace eng
