# Scenes, sessions and sounds: the scene manager with its loading flow, the sound manager and the base scene
# boot.
add_library(skyhook_core_flow
  ${CMAKE_CURRENT_LIST_DIR}/BaseScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomSceneManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterCoreFlowTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneLoadFlow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneMusic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplashScreen.cpp)
target_include_directories(skyhook_core_flow PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(skyhook_core_flow PUBLIC skyhook_core skyhook_audio skyhook_ui skyhook_engine)
skyhook_defaults(skyhook_core_flow)
