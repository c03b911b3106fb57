# Compiler settings shared by every Skyhook target: warnings, determinism flags, sanitizers,
# and the faster tools (ccache, mold) when they are installed.

find_program(SKYHOOK_CCACHE ccache)
if(SKYHOOK_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # ccache caches files built with the precompiled header only when told that the header's macros and time
  # stamps may differ from the file's.
  set(_launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${SKYHOOK_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

find_program(SKYHOOK_MOLD mold)
if(SKYHOOK_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-fuse-ld=mold)
endif()

if(SKYHOOK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Applied to our own targets only, so system headers never fail the build.
function(skyhook_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -ffp-contract=off)
  if(SKYHOOK_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # g++ 12 at -O2/-O3 reports false -Wrestrict and -Wstringop-overflow inside the standard library (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
  # With the sanitizers' instrumentation g++ reports false -Wmaybe-uninitialized inside the standard library
  # (std::regex's state machine at -O1); the dev build keeps the warning.
  if(SKYHOOK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  if(NOT SKYHOOK_PCH_CARRIER AND COMMAND skyhook_use_pch)
    skyhook_use_pch(${target} "${SKYHOOK_PCH_KIND}")
  endif()
endfunction()

# Adds a GoogleTest executable and registers its tests with CTest.
function(skyhook_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set(SKYHOOK_PCH_KIND test)
  skyhook_defaults(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock skyhook_test_main)
  target_compile_definitions(${name} PRIVATE
    SKYHOOK_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    SKYHOOK_CONTENT_DIR="${SKYHOOK_CONTENT_DIR}")
  # Leak checks are off under CTest: Mesa, SDL and dbus leak inside unloaded modules that no suppression matches.
  # The device choices for headless runs are set by the test main (tests/support/TestMain.cpp).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endfunction()

function(skyhook_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  skyhook_defaults(${name})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE
    SKYHOOK_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    SKYHOOK_CONTENT_DIR="${SKYHOOK_CONTENT_DIR}")
endfunction()

# Adds every listed folder that has a CMakeLists.txt, so modules can land one at a time.
macro(skyhook_add_modules)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
