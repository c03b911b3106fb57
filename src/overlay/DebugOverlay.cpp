/*
 * Collects frame, render and checkpoint figures as text lines and draws them through a private
 * ImGui context. OnEndOfFrame stores the timings, Lines formats them with the checkpoint chains,
 * and Paint builds the window and hands its triangles to AddQuads, which turns them into sprites.
 * The painter is registered with the render system just while the overlay is visible. Code that
 * touches ImGui here makes its own context current first and then restores the one it found.
 */
#include "overlay/DebugOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <set>

#include "level/GameManager.h"
#include "objectives/CheckPoints.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/Texture.h"

namespace sky {
namespace {

// ImGui packs a colour into 32 bits; each channel is shifted down, masked to 0-255 and scaled to
// 0-1.
glm::vec4 Colour(ImU32 c) {
  return {static_cast<float>((c >> IM_COL32_R_SHIFT) & 0xFF) / 255.0f, static_cast<float>((c >> IM_COL32_G_SHIFT) & 0xFF) / 255.0f,
          static_cast<float>((c >> IM_COL32_B_SHIFT) & 0xFF) / 255.0f, static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f};
}

// ImGui's quads (two triangles over four corners) as sprites; anything else is left out.
void AddQuads(const ImDrawList& list, const ImDrawCmd& cmd, const render::Texture* texture, render::SpriteBatch& batch) {
  // ImGui gives the clip as two corners, the batch takes corner and size: (10, 20, 110, 70)
  // becomes (10, 20, 100, 50).
  const glm::vec4 clip{cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z - cmd.ClipRect.x, cmd.ClipRect.w - cmd.ClipRect.y};
  // Six indices make one quad, so this relies on a quad's two triangles lying next to each other
  // in the list.
  for (unsigned i = 0; i + 6 <= cmd.ElemCount; i += 6) {
    const ImDrawVert* v[6];
    for (unsigned k = 0; k < 6; ++k) v[k] = &list.VtxBuffer[static_cast<int>(cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)])];
    ImVec2 lo = v[0]->pos, hi = v[0]->pos;
    for (const ImDrawVert* p : v) {
      lo = {std::min(lo.x, p->pos.x), std::min(lo.y, p->pos.y)};
      hi = {std::max(hi.x, p->pos.x), std::max(hi.y, p->pos.y)};
    }
    render::Sprite s;
    bool corners = true;
    for (const ImDrawVert* p : v) {
      const bool atX = p->pos.x == lo.x || p->pos.x == hi.x;
      const bool atY = p->pos.y == lo.y || p->pos.y == hi.y;
      // Each of the six vertices must sit on a corner of the bounding box. The exact float
      // comparison holds because lo and hi are copies of vertex coordinates.
      corners = corners && atX && atY;
      if (p->pos.x == lo.x && p->pos.y == lo.y) s.uvMin = {p->uv.x, p->uv.y};
      if (p->pos.x == hi.x && p->pos.y == hi.y) s.uvMax = {p->uv.x, p->uv.y};
    }
    if (!corners || hi.x <= lo.x || hi.y <= lo.y) continue;
    s.min = {lo.x, lo.y};
    s.max = {hi.x, hi.y};
    // A sprite has one colour, so the first vertex speaks for the whole quad.
    s.colour = Colour(v[0]->col);
    s.texture = texture;
    s.clip = clip;
    batch.Add(s);
  }
}

// The type's number indexes the name table directly, so each value of setCheckPoint needs an entry
// there.
std::string Describe(const CheckPoints& c) {
  const auto kind = EnumNames<CheckPointType>::names[static_cast<int>(c.setCheckPoint)];
  return fmt::format("{}{} {}", c.GetNode().ActiveInHierarchy() ? "*" : "", kind, c.GetNode().Name());
}

}  // namespace

DebugOverlay::DebugOverlay(Engine& engine) : engine_(engine) {
  IMGUI_CHECKVERSION();
  // Remembered so that a context somebody else made current is back in place when the constructor
  // ends.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the program
  io.LogFilename = nullptr;
  io.Fonts->AddFontDefault();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  render::Image image(w, h);
  // Four bytes per pixel. The width is widened first so that the product is not computed in int.
  std::copy(pixels, pixels + static_cast<std::ptrdiff_t>(w) * h * 4, image.Data());
  fontTexture_ = std::make_unique<render::Texture>(std::move(image), render::Texture::Filter::Nearest);
  // The texture's address serves as ImGui's id; Paint casts it back, so the texture must not be
  // replaced without setting the id again.
  io.Fonts->SetTexID(static_cast<ImTextureID>(fontTexture_.get()));
  ImGuiStyle& style = ImGui::GetStyle();
  // Rounded shapes would fail the corner test in AddQuads and be missing from the picture.
  style.AntiAliasedLines = style.AntiAliasedLinesUseTex = style.AntiAliasedFill = false;
  style.WindowRounding = style.FrameRounding = style.GrabRounding = style.ChildRounding = style.PopupRounding = 0;
  style.ScrollbarRounding = style.TabRounding = 0;
  style.WindowBorderSize = 0;
  style.Colors[ImGuiCol_WindowBg] = ImVec4(0.02f, 0.05f, 0.1f, 0.78f);
  ImGui::SetCurrentContext(previous);
}

DebugOverlay::~DebugOverlay() {
  // The painter captures this object, so it has to be gone before the members are destroyed.
  if (RenderSystem* rs = engine_.FindSystem<RenderSystem>(); rs && painter_ >= 0) rs->RemoveOverlayPainter(painter_);
  ImGui::DestroyContext(context_);
}

void DebugOverlay::SetVisible(bool on) {
  visible_ = on;
  RenderSystem& rs = engine_.System<RenderSystem>();
  // Removing the old painter first means that showing the overlay twice still leaves one painter;
  // -1 stands for none.
  if (painter_ >= 0) rs.RemoveOverlayPainter(painter_);
  painter_ = -1;
  // Added again each time it is shown, so it paints after every overlay made since (on top).
  if (on) painter_ = rs.AddOverlayPainter([this](render::SpriteBatch& b, int w, int h) { Paint(b, w, h); });
}

void DebugOverlay::OnPointerPhase() {
  if (InputSystem* input = engine_.FindSystem<InputSystem>(); input && input->State().GetKeyDown(Key::F3)) {
    SetVisible(!visible_);
  }
}

void DebugOverlay::OnEndOfFrame() {
  const Time& time = engine_.GetTime();
  const float step = time.FixedDeltaTime();
  // Rounded because the times are floating point: an advance of 0.0399 s at a step of 0.02 s
  // counts as 2 steps.
  stepsLastFrame_ = step > 0 ? static_cast<int>(std::lround((time.FixedTime() - lastFixedTime_) / step)) : 0;
  lastFixedTime_ = time.FixedTime();
  frameMs_ = time.UnscaledDeltaTime() * 1000.0f;
  // A ring buffer: once the index has moved on, it points at the oldest entry, which the next
  // frame overwrites.
  history_[static_cast<std::size_t>(historyNext_)] = frameMs_;
  historyNext_ = (historyNext_ + 1) % kHistory;
}

// Walks the level's nodes, starts a chain at each checkpoint that no other points to, then picks
// up the closed loops. With A > B > C and D > B, both A and D are heads, and B and C appear in
// both lines.
std::vector<std::string> DebugOverlay::CheckpointChains() const {
  std::vector<std::string> chains;
  const GameManager* gm = GameManager::instance.Get();
  const Node* level = gm ? gm->theLevel.Get() : nullptr;
  if (!level) return chains;
  std::vector<const CheckPoints*> all;
  // A std::function because the lambda calls itself by name.
  std::function<void(const Node&)> collect = [&](const Node& n) {
    if (const CheckPoints* c = n.Get<CheckPoints>()) all.push_back(c);
    for (const Node* child : n.Children()) collect(*child);
  };
  collect(*level);
  std::set<const Node*> pointedAt;
  for (const CheckPoints* c : all) {
    if (const Node* next = c->nextCheckPoint.Get()) pointedAt.insert(next);
  }
  std::set<const CheckPoints*> listed;
  auto follow = [&](const CheckPoints* head) {
    std::string line;
    std::set<const CheckPoints*> seen;  // a chain that comes back to itself ends there
    const CheckPoints* c = head;
    // Ends with c null at the chain's end, or with c set when the insert finds a checkpoint
    // already seen in this chain.
    for (; c && seen.insert(c).second; ) {
      listed.insert(c);
      line += (line.empty() ? "" : " > ") + Describe(*c);
      const Node* next = c->nextCheckPoint.Get();
      c = next ? next->Get<CheckPoints>() : nullptr;
    }
    if (c) line += " (loop)";
    chains.push_back(std::move(line));
  };
  for (const CheckPoints* head : all) {
    if (!pointedAt.contains(&head->GetNode())) follow(head);
  }
  // What is left sits on a loop with no way in: listed from its first member.
  for (const CheckPoints* c : all) {
    // For E > F > E neither is a head; following E gives "E > F (loop)" and lists F as well, so F
    // starts no second line.
    if (!listed.contains(c)) follow(c);
  }
  return chains;
}

std::vector<std::string> DebugOverlay::Lines() const {
  const RenderSystem* rs = engine_.FindSystem<RenderSystem>();
  const render::RenderStats stats = rs ? rs->LastStats() : render::RenderStats{};
  const Time& time = engine_.GetTime();
  // The frame time must stay the first line, since BuildWindow puts the graph under index 0.
  // Before any frame has ended it is 0, and the rate shows 0 rather than dividing by it.
  std::vector<std::string> lines = {
      fmt::format("frame {:.2f} ms ({:.0f} fps)", frameMs_, frameMs_ > 0 ? 1000.0f / frameMs_ : 0.0f),
      fmt::format("physics steps {} (step {:.4f} s)", stepsLastFrame_, time.FixedDeltaTime()),
      fmt::format("draw calls {}, triangles {} (last picture)", stats.drawCalls, stats.triangles),
      fmt::format("time scale {:.2f}", time.TimeScale()),
  };
  const std::vector<std::string> chains = CheckpointChains();
  const GameManager* gm = GameManager::instance.Get();
  const Node* level = gm ? gm->theLevel.Get() : nullptr;
  lines.push_back(level ? fmt::format("level {}: {} checkpoint chain(s)", level->Name(), chains.size()) : "no level");
  for (const std::string& c : chains) lines.push_back("  " + c);
  return lines;
}

void DebugOverlay::Paint(render::SpriteBatch& batch, int width, int height) {
  if (!visible_ || width <= 0 || height <= 0) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // ImGui asserts on a time step that is not positive, so a zero-length frame gets a tiny one.
  io.DeltaTime = std::max(engine_.GetTime().UnscaledDeltaTime(), 1e-4f);
  // A height of 720 gives 1, 1080 gives 1.5 rounded to 2, and smaller screens stay at 1.
  io.FontGlobalScale = std::max(1.0f, std::round(static_cast<float>(height) / 720.0f));  // whole steps stay crisp
  // ImGui measures a self-sizing window in its first frame and shows it from the second; a picture may be
  // the only frame ever drawn, so that first frame is built once more.
  if (!laidOut_) {
    ImGui::NewFrame();
    BuildWindow();
    ImGui::EndFrame();
    laidOut_ = true;
  }
  ImGui::NewFrame();
  BuildWindow();
  ImGui::Render();
  const ImDrawData* data = ImGui::GetDrawData();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList& list = *data->CmdLists[l];
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) continue;
      AddQuads(list, cmd, static_cast<const render::Texture*>(cmd.GetTexID()), batch);
    }
  }
  ImGui::SetCurrentContext(previous);
}

void DebugOverlay::BuildWindow() {
  // Beside the pause button, out of the way of the HUD's corners.
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(screen.x * 0.12f, 10), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.78f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  if (ImGui::Begin("Skyhook overlay", nullptr, flags)) {
    const std::vector<std::string> lines = Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ImGui::TextUnformatted(lines[i].c_str());
      if (i == 0) {
        float ordered[kHistory];
        // Unrolls the ring, oldest first: with historyNext_ at 5 it reads 5 to 119, then 0 to 4,
        // so the newest frame is on the right.
        for (int k = 0; k < kHistory; ++k) ordered[k] = history_[static_cast<std::size_t>((historyNext_ + k) % kHistory)];
        // The fixed range of 0 to 50 ms keeps bars comparable between frames: 16.7 ms fills about
        // a third of the 40 pixels.
        ImGui::PlotHistogram("##frames", ordered, kHistory, 0, nullptr, 0.0f, 50.0f, ImVec2(kHistory * 2.0f, 40));
      }
    }
  }
  // ImGui wants End for each Begin, whatever Begin returned.
  ImGui::End();
}

}  // namespace sky
