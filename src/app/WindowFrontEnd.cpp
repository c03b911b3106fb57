#include "app/WindowFrontEnd.h"

#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Gamepads.h"
#include "platform/input/SdlInputFeed.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/engine/Engine.h"
#include "platform/services/DeviceFacts.h"
#include "settings/SettingsSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace sky::app {
namespace {

void FeedInput(Engine& engine, const SDL_Event& event) {
  // The one place SDL events reach the input system.
  input::FeedSdlEvent(engine.System<InputSystem>().State(), event);
}

// The desktop icon, drawn by the icon tool with the other sprites; a missing file only costs the icon.
void SetWindowIcon(SDL_Window* window, const Engine& engine) {
  render::Image icon;
  std::string error;
  if (!render::Image::LoadPng(engine.ContentDir() / "sprites" / "app_icon.png", icon, &error)) {
    Log::Warn("window: no desktop icon: {}", error);
    return;
  }
  // Image pixels are R, G, B, A bytes in memory order: SDL's RGBA32 on every byte order.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.Data(), icon.Width(), icon.Height(), 32, icon.Width() * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

bool DisplayAvailable() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

WindowResult RunWindow(Engine& engine, const WindowOptions& options) {
  // Our GL calls go through libGLESv2, which needs an EGL context, so ask SDL for EGL on X11 too.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    Log::Error("window: SDL cannot start: {}", SDL_GetError());
    return WindowResult::NoWindow;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Full screen by the option (this run) or by the player's setting (kept); F11 and the settings change it.
  SettingsSystem* settings = engine.FindSystem<SettingsSystem>();
  bool fullscreen = options.fullscreen || (settings && settings->Settings().fullscreen);
  // The setting as last seen: the window follows changes to it, not the setting itself, so --fullscreen holds
  // for the run until the player changes it.
  bool fullscreenSetting = settings && settings->Settings().fullscreen;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("Skyhook", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                        options.height, flags);
  if (window) SetWindowIcon(window, engine);
  SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!gl) {
    Log::Error("window: cannot open an OpenGL ES 3 window: {}", SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return WindowResult::NoWindow;
  }
  SDL_GL_SetSwapInterval(1);
  InputSystem& input = engine.System<InputSystem>();
  // SDL's own controller database knows most pads; the player may add more in the data folder.
  if (engine.DataDir()) input::LoadUserGamepadMappings(*engine.DataDir() / "gamecontrollerdb.txt");
  input::OpenConnectedGamepads(input.State());
  {
    render::Renderer renderer(engine.ContentDir() / "shaders",
                              [](const std::string& e) { Log::Error("render: {}", e); });
    RenderSystem& rs = engine.System<RenderSystem>();
    if (options.quality >= 0) rs.SetQualityLevel(options.quality);
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
    rs.AttachScreen(&renderer, drawableW, drawableH);
    engine.SetRenderEnabled(true);
    DeviceFacts& device = engine.System<DeviceFacts>();
    device.SetScreenSize(drawableW, drawableH);
    device.SetLinkOpener(&DeviceFacts::OpenWithXdgOpen);
    bool screenSaverOff = !device.NeverSleep();  // SDL starts with the saver off: apply the setting at once

    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    std::uint64_t frames = 0;
    bool running = true;
    while (running && !engine.QuitRequested() && (options.frames == 0 || frames < options.frames)) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        FeedInput(engine, e);
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_WINDOWEVENT) {
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SetFocus(true);
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SetFocus(false);
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
            rs.AttachScreen(&renderer, drawableW, drawableH);
            device.SetScreenSize(drawableW, drawableH);
          }
        }
        const bool toggle = e.type == SDL_KEYDOWN && !e.key.repeat && input::IsFullScreenToggle(e);
        if (toggle) {
          fullscreen = !fullscreen;
          SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
          if (settings) {
            PlayerSettings changed = settings->Settings();
            changed.fullscreen = fullscreen;
            settings->Change(changed);
            fullscreenSetting = fullscreen;
          }
        }
      }
      if (settings && settings->Settings().fullscreen != fullscreenSetting) {
        fullscreenSetting = settings->Settings().fullscreen;
        if (fullscreen != fullscreenSetting) {
          fullscreen = fullscreenSetting;
          SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
      }
      // The game's sleep setting and frame rate may change at any frame (the data handler sets both on wake).
      if (device.NeverSleep() != screenSaverOff) {
        screenSaverOff = device.NeverSleep();
        if (screenSaverOff) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
      }
      const int fps = device.TargetFrameRate() > 0 ? device.TargetFrameRate() : options.targetFps;
      const double frameSeconds = 1.0 / std::clamp(fps, 10, 240);
      const Uint64 now = SDL_GetPerformanceCounter();
      const double delta = double(now - last) / double(ticksPerSecond);
      last = now;
      engine.RunFrame(delta);
      SDL_GL_SwapWindow(window);
      ++frames;
      {
        // Wait out the rest of the frame ourselves: no vsync here, or a screen faster than the game's rate.
        const double spent = double(SDL_GetPerformanceCounter() - now) / double(ticksPerSecond);
        if (spent < frameSeconds) SDL_Delay(Uint32((frameSeconds - spent) * 1000.0));
      }
    }
    rs.Detach();
    engine.SetRenderEnabled(false);
    device.SetLinkOpener(nullptr);
  }
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return WindowResult::Closed;
}

}  // namespace sky::app
