# Every outside library is a Debian package (scripts/setup installs them); nothing is downloaded or vendored.
# Each is found once here and exposed as an imported target, so modules only name targets.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 QUIET)
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
endif()

# GLM's settings are set once, on its target, so every user sees the same types.
add_library(skyhook_glm INTERFACE)
target_link_libraries(skyhook_glm INTERFACE glm::glm)
target_compile_definitions(skyhook_glm INTERFACE GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL)

pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
find_package(SDL2 REQUIRED)
find_package(OpenAL REQUIRED)
find_package(Freetype REQUIRED)
find_package(TinyGLTF REQUIRED)
find_package(meshoptimizer QUIET)

if(SKYHOOK_BUILD_TESTS OR SKYHOOK_BUILD_BENCH)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  find_package(benchmark REQUIRED)
endif()

set(SKYHOOK_FONT_DIR /usr/share/fonts/truetype/dejavu)
