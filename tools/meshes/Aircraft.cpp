#include "Aircraft.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>

#include "VehiclePaint.h"

namespace sky::meshes {
namespace {

using render::MeshBuilder;
using render::Model;
using glm::vec3;
using glm::vec4;


// A six-faced solid through `corner(sx, sy, sz)` for signs of ±1, faced like MeshBuilder::Box. The corner
// function must grow along x with sx, along y with sy and along z with sz, or the faces turn inwards.
template <class Corner>
void Solid(MeshBuilder& b, Corner corner, vec4 c) {
  auto p = [&](float x, float y, float z) { return corner(x, y, z); };
  b.Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), c);
  b.Quad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), c);
  b.Quad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), c);
  b.Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), c);
  b.Quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), c);
  b.Quad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), c);
}

// A flat surface from the root (|x| = rootX) to the tip (|x| = tipX): chord and leading edge go straight from
// root to tip, so the sweep and the taper follow. y rises from rootY to tipY (dihedral). Built on both sides.
struct Surface {
  float rootX, tipX, rootLead, rootChord, tipLead, tipChord, rootY, tipY, thickness;
};
void Wings(MeshBuilder& b, const Surface& s, vec4 c) {
  for (float side : {-1.0f, 1.0f}) {
    // The left half runs from its tip to its root, so x still grows with the sign.
    const float xa = side > 0 ? s.rootX : -s.tipX, xb = side > 0 ? s.tipX : -s.rootX;
    Solid(b, [&](float sx, float sy, float sz) {
      const float x = sx < 0 ? xa : xb;
      const float t = (std::abs(x) - s.rootX) / (s.tipX - s.rootX);
      const float lead = s.rootLead + (s.tipLead - s.rootLead) * t;
      const float chord = s.rootChord + (s.tipChord - s.rootChord) * t;
      const float y = s.rootY + (s.tipY - s.rootY) * t + sy * s.thickness * (1.0f - 0.5f * t) * 0.5f;
      return vec3(x, y, sz > 0 ? lead : lead - chord);
    }, c);
  }
}

// An upright fin on the centre line from its root at y0 up to y1, leading edges as given.
void Fin(MeshBuilder& b, float y0, float y1, float rootLead, float rootChord, float tipLead, float tipChord,
         float thickness, vec4 c) {
  Solid(b, [&](float sx, float sy, float sz) {
    const float t = sy < 0 ? 0.0f : 1.0f;
    const float lead = rootLead + (tipLead - rootLead) * t, chord = rootChord + (tipChord - rootChord) * t;
    return vec3(sx * thickness * (1.0f - 0.5f * t) * 0.5f, sy < 0 ? y0 : y1, sz > 0 ? lead : lead - chord);
  }, c);
}

// Recolours the triangles added since `from` whose middle satisfies `where` (a painted band).
template <class Where>
void Repaint(MeshBuilder& b, size_t from, vec4 colour, Where where) {
  auto& v = b.Vertices();
  for (size_t i = from; i + 2 < v.size(); i += 3) {
    const vec3 low = glm::min(glm::min(v[i].position, v[i + 1].position), v[i + 2].position);
    const vec3 high = glm::max(glm::max(v[i].position, v[i + 1].position), v[i + 2].position);
    if (where((low + high) * 0.5f)) v[i].colour = v[i + 1].colour = v[i + 2].colour = colour;
  }
}

void Wheel(MeshBuilder& b, vec3 centre, float radius, vec3 top) {
  const size_t from = b.VertexCount();
  b.Cylinder({0, -0.08f, 0}, 0.16f, radius, radius, 8, paint::rubber);
  b.Transform(from, Translate(centre) * Rotate(90, {0, 0, 1}));
  Tube(b, centre, top, 0.05f, 0.05f, 4, paint::darkGrey, false);
}

std::shared_ptr<render::Mesh> Finish(const std::string& name, MeshBuilder& b) {
  return std::make_shared<render::Mesh>(name, std::move(b.Vertices()), std::move(b.Indices()));
}

// A four-seat high-wing touring plane with a fixed tricycle gear: white with a red nose, cheat line and wing tips.
// About 8 m long with an 11 m span; the propeller turns at the nose (node "Propeller", about Z).
Model PropPlane() {
  const vec3 propeller{0, 0.05f, 3.25f};
  MeshBuilder body;
  const size_t hull = body.VertexCount();
  body.Sphere({0, 0.05f, 0.9f}, {0.7f, 0.8f, 2.3f}, 4, 8, paint::white);          // cabin and nose
  Tube(body, {0, 0.1f, -0.9f}, {0, 0.45f, -4.4f}, 0.6f, 0.14f, 8, paint::white);   // tail cone
  Repaint(body, hull, paint::red, [](vec3 c) { return c.y > -0.25f && c.y < 0.05f; });
  Tube(body, {0, 0.05f, 2.55f}, {0, 0.05f, 3.15f}, 0.5f, 0.34f, 8, paint::red);   // cowling
  // The high wing on top of the cabin, red tips, braced by a strut on each side.
  Wings(body, {0.0f, 5.0f, 1.55f, 1.5f, 1.47f, 1.26f, 0.85f, 0.98f, 0.16f}, paint::white);
  Wings(body, {5.0f, 5.6f, 1.47f, 1.26f, 1.45f, 1.2f, 0.98f, 1.0f, 0.16f}, paint::red);
  for (float side : {-1.0f, 1.0f})
    Tube(body, {side * 0.55f, -0.45f, 0.75f}, {side * 2.8f, 0.85f, 0.75f}, 0.05f, 0.05f, 4, paint::grey, false);
  // Tail: tail plane, and a fin with a red top.
  Wings(body, {0.0f, 1.9f, -3.5f, 0.9f, -3.8f, 0.6f, 0.42f, 0.42f, 0.08f}, paint::white);
  const size_t fin = body.VertexCount();
  Fin(body, 0.4f, 1.75f, -3.3f, 1.3f, -4.1f, 0.7f, 0.1f, paint::white);
  Repaint(body, fin, paint::red, [](vec3 c) { return c.y > 1.25f; });
  // Windscreen and side windows.
  body.Sphere({0, 0.5f, 1.35f}, {0.58f, 0.42f, 0.85f}, 3, 8, paint::glass);
  for (float side : {-1.0f, 1.0f}) body.Box({side * 0.64f, 0.45f, 0.55f}, {0.04f, 0.42f, 1.1f}, paint::glass);
  // Fixed gear: two mains behind the door, one under the nose.
  for (float side : {-1.0f, 1.0f}) Wheel(body, {side * 1.05f, -1.15f, 0.35f}, 0.28f, {side * 0.45f, -0.55f, 0.45f});
  Wheel(body, {0, -1.15f, 2.3f}, 0.24f, {0, -0.5f, 2.35f});

  MeshBuilder prop;  // about its own origin: spinner and two blades in the XY plane
  Tube(prop, {0, 0, -0.05f}, {0, 0, 0.4f}, 0.26f, 0.0f, 8, paint::red, false);
  for (int blade = 0; blade < 2; ++blade) {
    const size_t from = prop.VertexCount();
    prop.Box({0, 0.62f, 0.05f}, {0.16f, 1.05f, 0.05f}, paint::darkGrey);
    prop.Box({0, 1.08f, 0.055f}, {0.17f, 0.16f, 0.05f}, paint::yellow);  // tip, so the disc shows when spinning
    prop.Transform(from, Rotate(180.0f * float(blade) + 20.0f, {0, 0, 1}));
  }
  Model m;
  m.meshes = {Finish("PropPlaneBody", body), Finish("PropPlanePropeller", prop)};
  const glm::quat none(1, 0, 0, 0);
  m.nodes = {{"Body", -1, vec3(0), none, vec3(1), 0}, {"Propeller", 0, propeller, none, vec3(1), 1}};
  return m;
}

// A twin-engined airliner with swept wings: white, a blue cheat line over a window band, grey belly, blue tail.
// About 37 m long with a 34 m span; it flies high over the levels, so its detail is in its outline.
Model Airliner() {
  MeshBuilder b;
  const size_t hull = b.VertexCount();
  Tube(b, {0, 0, -12.0f}, {0, 0, 12.0f}, 2.0f, 2.0f, 12, paint::white, false);     // cabin
  b.Sphere({0, -0.1f, 12.0f}, {2.0f, 1.95f, 4.2f}, 5, 12, paint::white);           // nose
  Tube(b, {0, 0, -12.0f}, {0, 0.9f, -20.5f}, 2.0f, 0.3f, 12, paint::white);        // tail cone
  Repaint(b, hull, paint::grey, [](vec3 c) { return c.y < -1.2f; });
  Repaint(b, hull, paint::blue, [](vec3 c) { return c.y > -0.6f && c.y < 0.2f; });
  // Windows: a dark band over the blue line, the cockpit's panes at the front.
  for (float side : {-1.0f, 1.0f}) b.Box({side * 1.96f, 0.55f, -0.5f}, {0.06f, 0.35f, 21.0f}, paint::navy);
  b.Box({0, 0.75f, 14.7f}, {2.0f, 0.45f, 0.9f}, paint::navy);
  // Low swept wings with the engines under them, and the tail.
  Wings(b, {1.4f, 17.0f, 3.6f, 6.5f, -5.6f, 1.8f, -1.1f, 0.3f, 0.5f}, paint::white);
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * 5.8f;
    Tube(b, {x, -2.15f, -0.2f}, {x, -2.15f, 4.4f}, 0.85f, 0.95f, 10, paint::grey);  // nacelle
    Tube(b, {x, -2.15f, 4.4f}, {x, -2.15f, 4.45f}, 0.8f, 0.8f, 10, paint::darkGrey);  // intake face
    b.Box({x, -1.3f, 1.0f}, {0.25f, 0.9f, 2.6f}, paint::grey);                       // pylon
  }
  Wings(b, {0.4f, 6.4f, -15.0f, 4.0f, -18.6f, 1.7f, 0.9f, 1.3f, 0.3f}, paint::white);
  const size_t tail = b.VertexCount();
  Fin(b, 1.2f, 8.2f, -14.0f, 5.5f, -19.2f, 2.2f, 0.35f, paint::blue);
  Repaint(b, tail, paint::blue, [](vec3) { return true; });
  Model m;
  m.meshes = {Finish("AirlinerBody", b)};
  m.nodes = {{"Body", -1, vec3(0), glm::quat(1, 0, 0, 0), vec3(1), 0}};
  return m;
}

// The festival's camera drone, a quadcopter made large enough to follow from a helicopter (about 4 m across):
// a white body (the level tints it), dark arms, blurred rotor discs and a camera under the nose.
Model Drone() {
  MeshBuilder b;
  b.Sphere({0, 0, 0}, {0.75f, 0.35f, 0.95f}, 3, 8, paint::white);                 // body
  b.Box({0, 0.3f, -0.1f}, {0.9f, 0.18f, 1.0f}, paint::white);                      // battery
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) {
      const vec3 hub{x * 1.45f, 0.2f, z * 1.45f};
      Tube(b, {x * 0.4f, 0.05f, z * 0.4f}, hub, 0.1f, 0.08f, 5, paint::darkGrey, false);  // arm
      b.Cylinder(hub - vec3(0, 0.15f, 0), 0.3f, 0.14f, 0.12f, 6, paint::darkGrey);          // motor
      b.Cylinder(hub + vec3(0, 0.17f, 0), 0.03f, 0.8f, 0.8f, 12, paint::grey);             // rotor disc
      b.Cylinder(hub + vec3(0, 0.2f, 0), 0.03f, 0.3f, 0.3f, 8, z > 0 ? paint::red : paint::white);  // hub cap
      Tube(b, hub - vec3(0, 0.15f, 0), hub - vec3(0, 0.55f, 0), 0.04f, 0.04f, 4, paint::darkGrey, false);  // leg
    }
  b.Sphere({0, -0.38f, 0.65f}, {0.24f, 0.24f, 0.24f}, 3, 6, paint::darkGrey);      // camera
  b.Sphere({0, -0.38f, 0.86f}, {0.1f, 0.1f, 0.06f}, 2, 6, paint::glass);           // lens
  Model m;
  m.meshes = {Finish("DroneBody", b)};
  m.nodes = {{"Body", -1, vec3(0), glm::quat(1, 0, 0, 0), vec3(1), 0}};
  return m;
}

}  // namespace

std::vector<NamedModel> BuildAircraft() { return {{"plane_prop.glb", PropPlane()}, {"plane_jet.glb", Airliner()}, {"drone.glb", Drone()}}; }

}  // namespace sky::meshes
