// Draws a DrawList into a picture with OpenGL ES 3: sun shadow map, culled and instanced meshes by level of
// detail near to far, terrain chunks by level of detail, water, sky, transparent meshes far to near, particles,
// lines, the image-effect chain, then screen sprites. One per GL context; the render system calls it once per frame
// (headless: only when a picture is asked for). Needs the context current on the calling thread.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/Quality.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace sky::render {

class RenderTarget;
class PostContext;
class ShaderLibrary;

class Renderer {
 public:
  using ErrorSink = std::function<void(const std::string&)>;
  // `shaderFolder` holds the .glsl files (content/shaders). Faults found while drawing (a shader that does not
  // compile, a framebuffer refused) go to `onError`, once each.
  Renderer(std::filesystem::path shaderFolder, ErrorSink onError = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void SetQuality(int level);
  int QualityIndex() const { return qualityIndex_; }
  const QualitySettings& Quality() const { return quality_; }
  // Replaces the current level's values (tests and tools tune single knobs).
  void SetQualitySettings(const QualitySettings& settings) { quality_ = settings; }

  RenderStats Render(const DrawList& list, RenderTarget& target);
  // Into the current context's default framebuffer (the window), `width` × `height` pixels.
  RenderStats RenderToScreen(const DrawList& list, int width, int height);

  PostContext& Effects();

  // After a stretch of drawn frames that built no shader, the driver's shader compiler code is handed back to
  // the kernel, and again after each later compile (CompilerCode.h); on unless turned off here.
  void SetReleaseCompilerCode(bool release);

 private:
  struct Impl;
  RenderStats Draw(const DrawList& list, std::uint32_t framebuffer, int width, int height);
  std::unique_ptr<Impl> impl_;
  int qualityIndex_ = 2;
  QualitySettings quality_;
};

// A rotation whose +Z is `forward` and whose +Y leans towards `up` (the game's left-handed axes).
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});

}  // namespace sky::render
