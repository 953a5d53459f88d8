find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(ZSTD REQUIRED IMPORTED_TARGET libzstd)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
# Every shared object costs the game's start-up a mapping and its symbol binding. The small
# libraries that nothing else in the process loads are linked in from their archives where the
# system has them (zstd is left shared: SDL's own dependencies load it anyway).
foreach(dep PUGIXML:pugixml ZLIB:z LIBDEFLATE:deflate)
  string(REPLACE ":" ";" dep "${dep}")
  list(GET dep 0 prefix)
  list(GET dep 1 name)
  find_library(MW_${prefix}_ARCHIVE NAMES lib${name}.a HINTS ${${prefix}_LIBRARY_DIRS})
  if(MW_${prefix}_ARCHIVE)
    set_property(TARGET PkgConfig::${prefix} PROPERTY INTERFACE_LINK_LIBRARIES
                                                      ${MW_${prefix}_ARCHIVE})
  endif()
endforeach()
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)

# javac builds the Java side of the phone host's tests; libjvm runs it in-process. The VM is
# taken from the JDK of the javac found (FindJNI knows no Debian path past Java 11), so the
# classes always suit it.
find_package(Java REQUIRED COMPONENTS Development)
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  get_filename_component(javac_path "${Java_JAVAC_EXECUTABLE}" REALPATH)
  get_filename_component(JAVA_HOME "${javac_path}/../.." ABSOLUTE)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
