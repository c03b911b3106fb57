/*
 * Turns the first finger's per-frame movement into free-look axis changes, scaled by the
 * component's and the player's sensitivity.
 */
#include "heli/LimitedTouchControl.h"

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace sky {

void LimitedTouchControl::OnFrame() {
  if (Input::TouchCount() == 0) return;
  FreeLookCamera* cam = freeLookCam.Get();
  if (!cam) return;
  const Touch touch = Input::GetTouch(0);
  const glm::vec2 screen = Input::ScreenSize();
  const float x = touchArea.x * screen.x;
  const float y = touchArea.y * screen.y;
  const float w = touchArea.z * screen.x;
  const float h = touchArea.w * screen.y;
  const glm::vec2 p = touch.position;
  // The left and bottom edges are inside, the right and top outside: x 0.5 with width 0.5 on a
  // 1000-pixel screen accepts 500 up to but not including 1000.
  if (p.x < x || p.x >= x + w || p.y < y || p.y >= y + h) return;
  const InputSystem* input = Input::System();
  const float feel = input ? input->LookSensitivity() : 1.0f;  // the player's camera sensitivity
  cam->xAxis.Add(touch.deltaPosition.x * sensitivityX * feel);
  cam->yAxis.Add(touch.deltaPosition.y * sensitivityY * feel);
}

}  // namespace sky
