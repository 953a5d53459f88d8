#pragma once

// A shared library opened the first time something needs it instead of at process start. The
// sound mixer, the font rasteriser and the general image loader each pull in dozens of
// libraries (codecs, synthesisers, shapers) that a run may never use: a headless run plays
// no sound, the title draws no TrueType text, the game's own pictures decode without them.
// The browser build links them in: there the functions are bound at compile time.

#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class LazyLibrary {
  public:
    // `fileNames` are tried in order; `what` names the library in log lines.
    LazyLibrary(std::string what, std::initializer_list<const char*> fileNames);
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens it on the first call, from any thread; false (logged once) when none opens.
    bool open();
    // Sets `function` to the library's `name`; false (logged) when it has none. After open().
    template <class Function>
    bool bind(Function*& function, const char* name) {
        void* address = symbol(name);
        std::memcpy(&function, &address, sizeof function);
        return address != nullptr;
    }

  private:
    void* symbol(const char* name);

    std::string what_;
    std::vector<std::string> fileNames_;
    std::once_flag opened_;
    void* handle_ = nullptr;
};

// Binds table.function to that function: looked up in `library` natively, linked in directly
// in the browser. Evaluates to false when it is missing.
#ifdef __EMSCRIPTEN__
#define ENG_BIND_FUNCTION(library, table, function) \
    ((void)(library), (table).function = &::function, true)
#else
#define ENG_BIND_FUNCTION(library, table, function) (library).bind((table).function, #function)
#endif

}  // namespace eng
