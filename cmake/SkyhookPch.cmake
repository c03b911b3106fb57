# Precompiled headers (g++ only): the standard library, glm, fmt and, for tests, GoogleTest, parsed once per
# build instead of once per file. g++ takes a precompiled header only when it was built with the same -fPIC or
# -fPIE and the same macros, so there are three carriers: libraries, programs and test programs. skyhook_defaults
# points each target at its carrier.
# Debug builds only (the test and sanitizer builds, the ones built most): g++ 12 at -O2/-O3 reports false
# -Warray-bounds and -Wstringop-overread inside libstdc++ when its headers come precompiled.
option(SKYHOOK_PCH "Precompile the common standard and third-party headers (g++, Debug builds)" ON)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(SKYHOOK_PCH OFF)
endif()

if(SKYHOOK_PCH)
  # One glm and fmt configuration for every file, so the one precompiled header fits targets that do not link
  # them too (the same macros as skyhook_glm and the shared fmt package give).
  add_compile_definitions(GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL FMT_SHARED)
  set(_pch ${CMAKE_CURRENT_LIST_DIR}/pch)
  add_library(skyhook_pch_library STATIC ${_pch}/Library.cpp)
  add_executable(skyhook_pch_program EXCLUDE_FROM_ALL ${_pch}/Program.cpp)
  set(_carriers skyhook_pch_library skyhook_pch_program)
  if(SKYHOOK_BUILD_TESTS)
    add_executable(skyhook_pch_test EXCLUDE_FROM_ALL ${_pch}/Program.cpp)
    target_link_libraries(skyhook_pch_test PRIVATE GTest::gtest)
    target_precompile_headers(skyhook_pch_test PRIVATE ${_pch}/Test.h)
    list(APPEND _carriers skyhook_pch_test)
  endif()
  foreach(t ${_carriers})
    set(SKYHOOK_PCH_CARRIER TRUE)
    skyhook_defaults(${t})
    target_link_libraries(${t} PRIVATE fmt::fmt skyhook_glm)
  endforeach()
  unset(SKYHOOK_PCH_CARRIER)
  target_precompile_headers(skyhook_pch_library PRIVATE ${_pch}/Common.h)
  target_precompile_headers(skyhook_pch_program PRIVATE ${_pch}/Common.h)
endif()

# Called by skyhook_defaults: `kind` is "test" for test programs, else taken from the target's type.
function(skyhook_use_pch target kind)
  if(NOT SKYHOOK_PCH)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(kind STREQUAL "test" AND TARGET skyhook_pch_test)
    target_precompile_headers(${target} REUSE_FROM skyhook_pch_test)
  elseif(type STREQUAL "EXECUTABLE")
    target_precompile_headers(${target} REUSE_FROM skyhook_pch_program)
  elseif(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
    target_precompile_headers(${target} REUSE_FROM skyhook_pch_library)
  endif()
endfunction()
