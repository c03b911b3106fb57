# skyhook_heli_cameras: the camera behaviours around the player's helicopter (side camera, touch look,
# recentring, start placement, follow camera). Built apart from the flight model, since the side camera
# reads the level controller, which itself builds on the flight model.
add_library(skyhook_heli_cameras
  ${CMAKE_CURRENT_LIST_DIR}/CamSwitcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraRigTargets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FollowPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InitialFreeLookCameraPosition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LimitedTouchControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecentringCam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterHeliCameraTypes.cpp)
skyhook_defaults(skyhook_heli_cameras)
target_include_directories(skyhook_heli_cameras PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(skyhook_heli_cameras PUBLIC skyhook_cameras skyhook_input skyhook_heli skyhook_level skyhook_engine)
