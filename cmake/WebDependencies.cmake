# The web build's libraries: static ones in the prefix that scripts/web-deps.sh builds with
# emscripten. They are linked by path under the names the native build gets from pkg-config,
# so the modules' own lists stay the same. A bare -lSDL2 would switch on emscripten's SDL
# port, which downloads from the internet.
set(MW_WEB_PREFIX "" CACHE PATH "Prefix of the web libraries (scripts/web-deps.sh prints it)")
if(NOT MW_WEB_PREFIX OR NOT EXISTS "${MW_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "MW_WEB_PREFIX must name a prefix built by scripts/web-deps.sh")
endif()

function(mw_web_library name)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(paths "")
  foreach(lib IN LISTS arg_LIBS)
    set(file "${MW_WEB_PREFIX}/lib/lib${lib}.a")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "the web prefix has no ${file}")
    endif()
    list(APPEND paths "${file}")
  endforeach()
  set(includes "${MW_WEB_PREFIX}/include")
  foreach(dir IN LISTS arg_INCLUDES)
    list(APPEND includes "${MW_WEB_PREFIX}/include/${dir}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${paths}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()

mw_web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES SDL2)
mw_web_library(PkgConfig::SDL2_IMAGE LIBS SDL2_image SDL2 INCLUDES SDL2)
mw_web_library(PkgConfig::SDL2_MIXER LIBS SDL2_mixer SDL2 INCLUDES SDL2)
mw_web_library(PkgConfig::SDL2_TTF LIBS SDL2_ttf freetype z SDL2 INCLUDES SDL2 freetype2)
mw_web_library(PkgConfig::PUGIXML LIBS pugixml)
mw_web_library(PkgConfig::ZLIB LIBS z)
mw_web_library(PkgConfig::ZSTD LIBS zstd)
# No threads: a browser gives shared memory only to cross-origin isolated pages on https, and a
# phone on the local network opens plain http. The path worker serves its requests on the main
# thread here.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
