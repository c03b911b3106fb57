/*
 * Forwards each static query to the InputState of the current engine, which is looked up afresh
 * each time through Engine::Current, System and State. Nothing is cached here, so a change of
 * engine is picked up by the next query, and without an engine the answer is a neutral value.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"
#include "platform/engine/Engine.h"

namespace sky {

InputSystem* Input::System() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<InputSystem>() : nullptr;
}

namespace {
// Null means no current engine, so the getters test it before they read.
const InputState* State() {
  InputSystem* s = Input::System();
  return s ? &s->State() : nullptr;
}
}  // namespace

float Input::GetAxis(std::string_view name) { return State() ? State()->GetAxis(name) : 0.0f; }
bool Input::GetButton(std::string_view name) { return State() && State()->GetButton(name); }
bool Input::GetButtonDown(std::string_view name) { return State() && State()->GetButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { return State() && State()->GetButtonUp(name); }
bool Input::GetKey(Key key) { return State() && State()->GetKey(key); }
bool Input::GetKeyDown(Key key) { return State() && State()->GetKeyDown(key); }
bool Input::GetMouseButton(int button) { return State() && State()->GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State() && State()->GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State() && State()->GetMouseButtonUp(button); }
float Input::MouseWheel() { return State() ? State()->MouseWheel() : 0.0f; }
glm::vec2 Input::MousePosition() { return State() ? State()->MousePosition() : glm::vec2(0, 0); }
int Input::TouchCount() { return State() ? State()->TouchCount() : 0; }

// InputState::GetTouch asserts on a bad index, so the range is checked here first: with two
// touches, index 2 gives a default Touch.
Touch Input::GetTouch(int index) {
  const InputState* s = State();
  if (s == nullptr || index < 0 || index >= s->TouchCount()) return Touch{};
  return s->GetTouch(index);
}

std::span<const Touch> Input::Touches() { return State() ? State()->Touches() : std::span<const Touch>{}; }
glm::vec2 Input::ScreenSize() { return State() ? State()->ScreenSize() : glm::vec2(0, 0); }

}  // namespace sky
