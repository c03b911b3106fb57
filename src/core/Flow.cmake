# Scenes, sessions and sounds: the scene manager with its loading flow and the sound manager.
add_library(skyhook_core_flow
  ${CMAKE_CURRENT_LIST_DIR}/SceneLoadFlow.cpp)
target_include_directories(skyhook_core_flow PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
skyhook_defaults(skyhook_core_flow)
