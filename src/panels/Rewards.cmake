# The lucky wheel and the reward panels: the hosting canvas, the card-dealing panel and the unlock panel; the
# picture slideshow.
add_library(skyhook_reward_panels
  ${CMAKE_CURRENT_LIST_DIR}/ImageSlider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PersistenceCanvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterRewardPanelTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpinWheel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UnlockRewardPanel.cpp)
target_include_directories(skyhook_reward_panels PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(skyhook_reward_panels PUBLIC skyhook_panels skyhook_core_flow skyhook_core skyhook_anim skyhook_audio skyhook_ui
  skyhook_engine fmt::fmt)
skyhook_defaults(skyhook_reward_panels)
