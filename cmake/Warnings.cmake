add_library(mw_options INTERFACE)
target_compile_options(mw_options INTERFACE -Wall -Wextra -Wpedantic)
# Clang (the web build's compiler) would flag every init(args) beside Node::init(): the
# engine's two-step construction does that on purpose.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(mw_options INTERFACE -Wno-overloaded-virtual)
endif()
if(MW_WERROR)
  target_compile_options(mw_options INTERFACE -Werror)
endif()
if(MW_SANITIZE)
  target_compile_options(mw_options INTERFACE -fsanitize=${MW_SANITIZE} -fno-omit-frame-pointer)
  target_link_options(mw_options INTERFACE -fsanitize=${MW_SANITIZE})
endif()

# Adds the project's warnings and sanitizers to a target.
function(mw_target target)
  target_link_libraries(${target} PRIVATE mw_options)
endfunction()

# One test executable per folder: every *_test.cpp under DIR.
function(mw_test_dir name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  mw_target(${name})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
