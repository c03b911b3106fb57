/*
 * Walks the canvases' node trees for layout, drawing and pointer hits, all against one screen
 * size. Drawing and hit collection visit nodes in the same order and with the same child clips, so
 * the last hit entry that contains a point is the topmost one. Both lay out first, since they read
 * the rects that layout leaves in each UiRect. The pointer router gets targets as ids, not
 * pointers, and Deliver turns them back into nodes, so a node destroyed between two events is
 * noticed.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/input/PointerEvent.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteBatch.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/NodeComponents.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSprites.h"

#ifndef SKYHOOK_FONT_DIR
#define SKYHOOK_FONT_DIR ""
#endif

namespace sky {

namespace {

// Clips are x, y, width, height, and a negative width means no clip. Rects that don't overlap must
// therefore give a size of zero: (0, 0, 100, 100) with (150, 0, 50, 50) has edges 150 and 100, and
// the raw width of -50 would read as unclipped.
Vec4 Intersect(Vec4 a, Vec4 b) {
  if (a.z < 0.0f) return b;
  if (b.z < 0.0f) return a;
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

bool InClip(Vec4 clip, Vec2 p) {
  return clip.z < 0.0f || (p.x >= clip.x && p.y >= clip.y && p.x <= clip.x + clip.z && p.y <= clip.y + clip.w);
}

// The clip for a node's children: its scroll view's viewport or its mask's rect, within the clip above.
Vec4 ChildClip(const Node& node, Vec4 clip) {
  if (ScrollView* sv = node.Get<ScrollView>(); sv && sv->IsActiveAndEnabled()) {
    Vec4 r;
    if (sv->ClipRect(r)) clip = Intersect(clip, r);
  }
  if (RectMask* m = node.Get<RectMask>(); m && m->IsActiveAndEnabled()) {
    if (const UiRect* rect = node.Get<UiRect>(); rect && rect->LaidOut()) {
      const auto c = rect->ScreenCorners();
      // A clip is an upright rectangle, so a rotated mask clips to the box around its four
      // corners.
      Vec2 lo = c[0], hi = c[0];
      for (const Vec2& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
      clip = Intersect(clip, Vec4(lo, hi - lo));
    }
  }
  return clip;
}

// A node hides its subtree from drawing and pointers when it is inactive or destroyed.
bool Visible(const Node& n) { return n.ActiveInHierarchy() && !n.IsDestroyed(); }

// Places a node before its children, which need its new local rect. A node without a UiRect hands
// its parent's rect on unchanged. Inactive children are skipped and keep their last layout until
// they are active again.
void LayOutTree(Node& node, const Rect& parentRect) {
  const Rect* mine = &parentRect;
  if (UiRect* r = node.Get<UiRect>()) {
    r->LayOut(parentRect);
    mine = &r->LocalRect();
  }
  for (Node* child : node.Children())
    if (child->ActiveSelf() && !child->IsDestroyed()) LayOutTree(*child, *mine);
}

void LayOutCanvas(Canvas& canvas, Vec2 screen) {
  canvas.LayOutOnScreen(screen);
  const UiRect* root = canvas.GetNode().Get<UiRect>();
  // The root is not placed by LayOutTree, as it has no parent rect. Without a UiRect its children
  // get a rect of the canvas size centred on the origin.
  const Rect rootRect = root ? root->LocalRect() : Rect{-canvas.Size() * 0.5f, canvas.Size()};
  for (Node* child : canvas.GetNode().Children())
    if (child->ActiveSelf() && !child->IsDestroyed()) LayOutTree(*child, rootRect);
}

struct DrawWalk {
  UiDrawContext& ctx;

  // Alpha and clip are passed by value, so a group or mask affects its own subtree and not the
  // siblings after it. The context is shared by the whole walk, which is why both are written into
  // it again before each node draws.
  void Visit(Node& node, float alpha, Vec4 clip) {
    if (!Visible(node)) return;
    ForEachComponent<OpacityGroup>(node, [&](const OpacityGroup& g) {
      // Nested groups multiply: 0.5 inside 0.5 draws at 0.25, or at 0.5 when the inner group
      // ignores its parents. Such a group still can't show below a parent at zero, because the
      // walk stops there.
      if (g.Enabled()) alpha = g.ignoreParentGroups ? g.alpha : alpha * g.alpha;
    });
    if (!(alpha > 0.0f)) return;  // a faded-out panel draws nothing below it
    ctx.alpha = alpha;
    ctx.clip = clip;
    ForEachComponent<Graphic>(node, [&](Graphic& g) {
      if (g.IsActiveAndEnabled()) g.Draw(ctx);
    });
    const Vec4 childClip = ChildClip(node, clip);
    for (Node* child : node.Children()) Visit(*child, alpha, childClip);
  }
};

// The atlases installed with the content, else the ones the build made beside the program.
std::filesystem::path PrebuiltFontAtlases(const std::filesystem::path& content) {
  std::error_code ec;
  if (!content.empty() && std::filesystem::is_directory(content / "font-atlases", ec)) return content / "font-atlases";
  return SKYHOOK_FONT_ATLAS_DIR;
}

}  // namespace

UiSystem::UiSystem(Engine& engine)
    : engine_(engine),
      sprites_(std::make_unique<UiSprites>(engine, engine.ContentDir().empty() ? std::filesystem::path{}
                                                                                 : engine.ContentDir() / "sprites")),
      fonts_(std::make_unique<UiFonts>(SKYHOOK_FONT_DIR, PrebuiltFontAtlases(engine.ContentDir()),
                                       engine.DataDir() ? *engine.DataDir() / "cache" : std::filesystem::path{})) {
  // Widgets take pointers before the on-screen touch controls, and draw into the renderer's overlay at the
  // size of the picture being drawn. Both systems live as long as this one (the engine ends them together).
  engine.System<InputSystem>().Router().AddLayer(*this, kPointerOrder);
  // The size is set first because BuildDrawList lays out against it. Ending the sprite frame comes
  // last, when the sprites drawn now carry this frame's stamp and can't be among those let go.
  engine.System<RenderSystem>().AddOverlayPainter([this](render::SpriteBatch& batch, int width, int height) {
    SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    BuildDrawList(frameList_);
    ToSpriteBatch(frameList_, batch);
    sprites_->EndDrawnFrame();  // this frame's pictures are in the batch's hands until it draws
  });
}

UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(Vec2 pixels) {
  // An empty size, such as a minimised window may report, is ignored, so layout keeps the last
  // usable one.
  if (pixels.x > 0.0f && pixels.y > 0.0f) screen_ = pixels;
}

void UiSystem::AddCanvas(Canvas& canvas) {
  // Adding a canvas twice keeps its first place in the order.
  for (auto& e : canvases_)
    if (e.canvas.Get() == &canvas) return;
  canvases_.push_back({Ref<Canvas>(&canvas), nextOrder_++});
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const CanvasEntry& e) { return e.canvas.Get() == &canvas || !e.canvas.Get(); });
}

std::vector<Canvas*> UiSystem::Canvases() const {
  // The key is sortingOrder, then the order of adding: (1, 2), (0, 5) and (0, 3) come out as (0,
  // 3), (0, 5), (1, 2).
  std::vector<std::pair<std::pair<int, uint64_t>, Canvas*>> sorted;
  for (const auto& e : canvases_) {
    Canvas* c = e.canvas.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    // A canvas inside another canvas's tree is laid out and drawn as part of that tree.
    const Node* p = c->GetNode().Parent();
    bool nested = false;
    for (; p && !nested; p = p->Parent()) nested = p->Get<Canvas>() != nullptr;
    if (!nested) sorted.push_back({{c->sortingOrder, e.order}, c});
  }
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Canvas*> out;
  out.reserve(sorted.size());
  for (auto& s : sorted) out.push_back(s.second);
  return out;
}

void UiSystem::LayOut() {
  for (Canvas* c : Canvases()) LayOutCanvas(*c, screen_);
}

void UiSystem::BuildDrawList(UiDrawList& out) {
  LayOut();
  out.Clear();
  out.screenHeight = screen_.y;
  for (Canvas* c : Canvases()) {
    // The negative width starts each canvas unclipped.
    UiDrawContext ctx{out, *sprites_, *fonts_, 1.0f, Vec4(0, 0, -1, -1), c->AppliedScale()};
    DrawWalk{ctx}.Visit(c->GetNode(), 1.0f, Vec4(0, 0, -1, -1));
  }
}

// Fills hits_ with the nodes that can take a pointer, in draw order. Alpha plays no part: a
// faded-out group still takes pointers unless its blocksRaycasts is off. The entries hold plain
// node pointers, so they are good only for the search in NodeAt that follows at once.
void UiSystem::CollectHits() {
  hits_.clear();
  struct Walk {
    std::vector<HitEntry>& hits;
    void Visit(Node& node, bool blocks, Vec4 clip) {
      if (!Visible(node)) return;
      ForEachComponent<OpacityGroup>(node, [&](const OpacityGroup& g) {
        if (g.Enabled()) blocks = g.ignoreParentGroups ? g.blocksRaycasts : blocks && g.blocksRaycasts;
      });
      // A group that lets pointers through drops this node's own entry, but the walk goes on,
      // since a group further down may ignore its parents and block again.
      if (blocks) {
        if (const UiRect* r = node.Get<UiRect>()) {
          ForEachComponent<Graphic>(node, [&](const Graphic& g) {
            if (!g.IsActiveAndEnabled() || !g.raycastTarget) return true;
            // One entry per node is enough, however many of its graphics take pointers.
            hits.push_back({&node, r->LocalRect(), clip});
            return false;
          });
        }
      }
      const Vec4 childClip = ChildClip(node, clip);
      for (Node* child : node.Children()) Visit(*child, blocks, childClip);
    }
  };
  Walk walk{hits_};
  for (Canvas* c : Canvases()) walk.Visit(c->GetNode(), true, Vec4(0, 0, -1, -1));
}

Node* UiSystem::NodeAt(Vec2 screen) {
  LayOut();
  CollectHits();
  // Drawn last is on top: search from the end.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (!InClip(it->clip, screen)) continue;
    // The stored rect is in the node's own coordinates, so the test goes through its matrix and
    // holds for rotated and scaled widgets.
    if (RectContainsWorldPoint(it->node->GetTransform().LocalToWorld(), it->rect, screen)) return it->node;
  }
  return nullptr;
}

PointerTargets UiSystem::HitTest(glm::vec2 position) {
  Node* hit = NodeAt(position);
  if (!hit) return {};
  PointerTargets t;
  // Press and drag are looked up separately on the way up. With a label inside a button inside a
  // scrolling list, a touch on the label can press the button and drag the list, if those are the
  // nearest nodes with such hooks.
  for (Node* n = hit; n && (!t.press || !t.drag); n = n->Parent()) {
    if (!t.press && (n->HasPointerHook(Node::PointerHook::Down) || n->HasPointerHook(Node::PointerHook::Up) ||
                     n->HasPointerHook(Node::PointerHook::Click)))
      t.press = TargetId(*n);
    if (!t.drag && (n->HasPointerHook(Node::PointerHook::DragBegin) || n->HasPointerHook(Node::PointerHook::Drag) ||
                    n->HasPointerHook(Node::PointerHook::DragEnd)))
      t.drag = TargetId(*n);
    if (n->Get<Canvas>() && !n->Parent()) break;
  }
  if (!t.Any()) t.press = TargetId(*hit);  // a blocker: takes the pointer, does nothing with it
  return t;
}

bool UiSystem::Tap(const Node& node) {
  LayOut();
  const UiRect* rect = node.Get<UiRect>();
  if (!rect || !rect->LaidOut()) return false;
  const Vec2 at = rect->ScreenCenter();
  Node* top = NodeAt(at);
  bool onTarget = false;
  // Decided before the touch is routed, as the hooks it runs may change or destroy nodes. A hit on
  // a descendant counts as a hit on the node.
  for (const Node* n = top; n && !onTarget; n = n->Parent()) onTarget = n == &node;
  // A finger id no real touch uses, so a tap never steals a held finger's capture.
  Touch t;
  t.fingerId = 0x7fff;
  t.position = t.pressPosition = at;
  t.phase = TouchPhase::Began;
  PointerRouter& router = engine_.System<InputSystem>().Router();
  // Began and Ended go in separate calls at the same position, so the router sees a full press
  // without movement.
  router.Route(std::span<const Touch>(&t, 1));
  t.phase = TouchPhase::Ended;
  router.Route(std::span<const Touch>(&t, 1));
  return onTarget;
}

// Looks the node up afresh at each event, because it may have been destroyed or hidden since the
// hit test; false reports that. A node without the hook still returns true, which is how a plain
// blocker keeps its pointer.
bool UiSystem::Deliver(std::uint64_t target, PointerHook hook, const PointerEvent& event) {
  Node* n = TargetNode(target);
  if (!n || !Visible(*n)) return false;
  Node::PointerHook h = Node::PointerHook::Down;
  switch (hook) {
    case PointerHook::Down: h = Node::PointerHook::Down; break;
    case PointerHook::Up: h = Node::PointerHook::Up; break;
    case PointerHook::Click: h = Node::PointerHook::Click; break;
    case PointerHook::DragBegin: h = Node::PointerHook::DragBegin; break;
    case PointerHook::Drag: h = Node::PointerHook::Drag; break;
    case PointerHook::DragEnd: h = Node::PointerHook::DragEnd; break;
  }
  if (n->HasPointerHook(h)) n->SendPointer(h, event);
  return true;
}

void UiSystem::OnSceneUnloading(Scene&) {
  // The canvases are held by Ref, so those already destroyed read as null and are dropped here;
  // live ones stay.
  std::erase_if(canvases_, [](const CanvasEntry& e) { return !e.canvas.Get(); });
}

std::uint64_t UiSystem::TargetId(const Node& node) {
  const Ref<Node> r(&node);
  // The slot goes in the upper 32 bits and the generation in the lower: slot 3, generation 7 gives
  // 0x0000000300000007. TargetNode must split it the same way.
  return (static_cast<std::uint64_t>(r.RawSlot()) << 32) | r.RawGeneration();
}

Node* UiSystem::TargetNode(std::uint64_t id) {
  return Ref<Node>::FromRaw(static_cast<uint32_t>(id >> 32), static_cast<uint32_t>(id & 0xFFFFFFFFu)).Get();
}

}  // namespace sky
