#include "Helicopters.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <memory>

#include "VehiclePaint.h"

namespace sky::meshes {
namespace {

using render::MeshBuilder;
using render::Model;
using glm::vec3;
using glm::vec4;

// The parts every helicopter is made of; each becomes its own node of the model.
struct Parts {
  MeshBuilder body, glass, gear, mainRotor, tailRotor;
};

// Where the moving parts and the attachment points sit, in model space.
struct Layout {
  vec3 mainRotor, tailRotor, rescueLine, cargoHook;
  float cameraDistance = 12, cameraHeight = 2;
};


// Recolours what was added since `from` where `where` holds (a painted band, a white belly).
void Repaint(MeshBuilder& b, size_t from, vec4 colour, const std::function<bool(vec3)>& where) {
  // Flat-shaded triangles own their vertices, so one whole triangle is recoloured by the middle of its extent
  // (both triangles of a sphere's quad share it, so bands follow the rings instead of zigzagging).
  auto& v = b.Vertices();
  for (size_t i = from; i + 2 < v.size(); i += 3) {
    const vec3 low = glm::min(glm::min(v[i].position, v[i + 1].position), v[i + 2].position);
    const vec3 high = glm::max(glm::max(v[i].position, v[i + 1].position), v[i + 2].position);
    const vec3 centre = (low + high) * 0.5f;
    if (where(centre)) v[i].colour = v[i + 1].colour = v[i + 2].colour = colour;
  }
}

// Blades along +Z from the hub, turned evenly about Y; hub at the origin.
void MainRotor(MeshBuilder& b, int blades, float radius, float chord, vec4 blade, vec4 tip) {
  b.Cylinder({0, -0.12f, 0}, 0.28f, 0.26f, 0.18f, 8, paint::darkGrey);
  for (int i = 0; i < blades; ++i) {
    const size_t from = b.VertexCount();
    b.Box({0, 0.06f, radius * 0.5f + 0.1f}, {chord, 0.05f, radius - 0.2f}, blade);
    b.Box({0, 0.07f, radius - 0.3f}, {chord + 0.01f, 0.05f, 0.4f}, tip);
    b.Transform(from, Rotate(360.0f * float(i) / float(blades) + 15.0f, {0, 1, 0}));
  }
}

// Blades in the Y-Z plane (the rotor turns about X); hub at the origin.
void TailRotor(MeshBuilder& b, int blades, float radius, vec4 blade, vec4 tip) {
  const size_t hub = b.VertexCount();
  b.Cylinder({0, -0.1f, 0}, 0.2f, 0.12f, 0.12f, 6, paint::darkGrey);
  b.Transform(hub, Rotate(90, {0, 0, 1}));
  for (int i = 0; i < blades; ++i) {
    const size_t from = b.VertexCount();
    b.Box({0, radius * 0.5f, 0}, {0.04f, radius, radius * 0.22f}, blade);
    b.Box({0.005f, radius - 0.12f, 0}, {0.05f, 0.22f, radius * 0.23f}, tip);
    b.Transform(from, Rotate(360.0f * float(i) / float(blades), {1, 0, 0}));
  }
}

// Two skids with upturned toes on struts reaching up to the belly.
void Skids(MeshBuilder& b, float halfWidth, float back, float front, float bellyY, std::initializer_list<float> struts) {
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * halfWidth;
    Tube(b, {x, 0.09f, back}, {x, 0.09f, front}, 0.08f, 0.08f, 6, paint::darkGrey);
    Tube(b, {x, 0.09f, front}, {x, 0.38f, front + 0.35f}, 0.08f, 0.07f, 6, paint::darkGrey);
    for (float z : struts) Tube(b, {x, 0.09f, z}, {x * 0.6f, bellyY, z}, 0.06f, 0.06f, 5, paint::darkGrey);
  }
}

// A wheel (axle along X) with a leg up to `top`.
void Wheel(MeshBuilder& b, vec3 centre, float radius, vec3 top) {
  const size_t from = b.VertexCount();
  b.Cylinder({0, -0.11f, 0}, 0.22f, radius, radius, 10, paint::rubber);
  b.Cylinder({0, -0.12f, 0}, 0.24f, radius * 0.5f, radius * 0.5f, 6, paint::grey);
  b.Transform(from, Translate(centre) * Rotate(90, {0, 0, 1}));
  Tube(b, centre, top, 0.07f, 0.07f, 5, paint::grey);
}

Model Assemble(const std::string& name, Parts& p, const Layout& l) {
  auto finish = [](const std::string& n, MeshBuilder& b) {
    return std::make_shared<render::Mesh>(n, std::move(b.Vertices()), std::move(b.Indices()));
  };
  Model m;
  m.meshes = {finish(name + "Body", p.body), finish(name + "Glass", p.glass), finish(name + "Gear", p.gear),
              finish(name + "MainRotor", p.mainRotor), finish(name + "TailRotor", p.tailRotor)};
  const glm::quat none(1, 0, 0, 0);
  auto yaw = [](float degrees, float pitch = 0) {
    return glm::quat(glm::radians(vec3(pitch, degrees, 0)));
  };
  m.nodes = {
      {"Body", -1, vec3(0), none, vec3(1), 0},
      {"Glass", 0, vec3(0), none, vec3(1), 1},
      {"Gear", 0, vec3(0), none, vec3(1), 2},
      {"MainRotor", 0, l.mainRotor, none, vec3(1), 3},
      {"TailRotor", 0, l.tailRotor, none, vec3(1), 4},
      {"RescueLine", 0, l.rescueLine, none, vec3(1), -1},
      {"CargoHook", 0, l.cargoHook, none, vec3(1), -1},
      // Side cameras look across at the cabin; the chase camera looks along the nose from behind and above.
      {"CamLeft", 0, vec3(-l.cameraDistance, l.cameraHeight, 0), yaw(90), vec3(1), -1},
      {"CamRight", 0, vec3(l.cameraDistance, l.cameraHeight, 0), yaw(-90), vec3(1), -1},
      {"CamChase", 0, vec3(0, l.cameraHeight + 3, -l.cameraDistance * 1.3f), yaw(0, 12), vec3(1), -1},
  };
  return m;
}

// Heli01: a light two-seat trainer, a glass bubble on a thin boom; quick and small.
Model Sparrow() {
  Parts p;
  Layout l{{0, 2.5f, 0}, {0.14f, 1.85f, -5.25f}, {0.8f, 0.8f, 0.3f}, {0, 0.55f, 0.1f}, 10, 1.8f};
  p.body.Sphere({0, 1.15f, 0.35f}, {0.95f, 0.6f, 1.25f}, 4, 8, paint::yellow);            // tub under the bubble
  p.body.Box({0, 1.65f, -0.6f}, {0.9f, 0.8f, 1.1f}, paint::yellow);                       // engine deck
  p.body.Cylinder({0, 2.05f, 0}, 0.4f, 0.16f, 0.12f, 6, paint::darkGrey);                 // mast
  Tube(p.body, {0, 1.5f, -1.0f}, {0, 1.8f, -5.2f}, 0.2f, 0.09f, 6, paint::white);        // boom
  p.body.Box({0, 2.2f, -5.2f}, {0.1f, 0.95f, 0.6f}, paint::yellow);                      // fin
  p.body.Box({0, 1.4f, -5.1f}, {0.08f, 0.55f, 0.4f}, paint::yellow);
  p.body.Box({0, 1.8f, -4.4f}, {1.3f, 0.06f, 0.35f}, paint::white);                      // tail plane
  p.glass.Sphere({0, 1.6f, 0.65f}, {0.9f, 0.85f, 1.05f}, 4, 8, paint::glass);
  Skids(p.gear, 0.85f, -1.2f, 1.5f, 0.8f, {0.9f, -0.6f});
  MainRotor(p.mainRotor, 2, 4.4f, 0.24f, paint::darkGrey, paint::yellow);
  TailRotor(p.tailRotor, 2, 0.65f, paint::white, paint::red);
  return Assemble("Sparrow", p, l);
}

// Heli02: a narrow attack helicopter, tandem canopy, stub wings with pods, wheels.
Model Hornet() {
  Parts p;
  Layout l{{0, 2.95f, 0.3f}, {-0.22f, 2.7f, -6.9f}, {0, 0.8f, 0.3f}, {0, 0.75f, 0.2f}, 12, 2.2f};
  const size_t hull = p.body.VertexCount();
  p.body.Sphere({0, 1.5f, 0.5f}, {0.62f, 0.75f, 3.0f}, 5, 8, paint::olive);
  Repaint(p.body, hull, paint::oliveDark, [](vec3 c) { return c.y < 1.2f; });  // dark belly
  p.body.Sphere({0, 1.15f, 3.35f}, {0.3f, 0.3f, 0.3f}, 3, 6, paint::darkGrey);    // nose sensor
  Tube(p.body, {0, 0.95f, 2.6f}, {0, 0.9f, 3.7f}, 0.07f, 0.05f, 5, paint::darkGrey);  // chin gun
  for (float side : {-1.0f, 1.0f}) {
    Tube(p.body, {side * 0.62f, 2.1f, -0.9f}, {side * 0.62f, 2.1f, 0.7f}, 0.32f, 0.28f, 7, paint::oliveDark);  // engines
    Tube(p.body, {side * 1.45f, 1.42f, -0.5f}, {side * 1.45f, 1.42f, 0.9f}, 0.17f, 0.17f, 6, paint::darkGrey);  // pods
    Tube(p.body, {side * 1.45f, 1.42f, 0.9f}, {side * 1.45f, 1.42f, 1.2f}, 0.17f, 0.0f, 6, paint::red);
  }
  p.body.Box({0, 1.62f, 0.1f}, {2.9f, 0.1f, 0.8f}, paint::olive);                        // stub wings
  p.body.Cylinder({0, 2.3f, 0.3f}, 0.6f, 0.18f, 0.14f, 6, paint::darkGrey);              // mast
  Tube(p.body, {0, 1.75f, -2.0f}, {0, 2.05f, -6.8f}, 0.4f, 0.16f, 7, paint::olive);     // boom
  p.body.Box({0, 2.65f, -6.85f}, {0.14f, 1.4f, 0.8f}, paint::olive);                     // fin
  p.body.Box({0, 2.0f, -6.2f}, {1.8f, 0.08f, 0.45f}, paint::oliveDark);                  // tail plane
  p.glass.Sphere({0, 1.95f, 1.95f}, {0.48f, 0.45f, 0.85f}, 4, 8, paint::glass);          // gunner
  p.glass.Sphere({0, 2.2f, 0.75f}, {0.52f, 0.5f, 0.9f}, 4, 8, paint::glass);             // pilot, sat higher
  for (float side : {-1.0f, 1.0f}) Wheel(p.gear, {side * 0.85f, 0.32f, 1.3f}, 0.32f, {side * 0.45f, 1.0f, 1.3f});
  Wheel(p.gear, {0, 0.22f, -6.1f}, 0.22f, {0, 1.8f, -6.1f});
  MainRotor(p.mainRotor, 4, 5.0f, 0.32f, paint::darkGrey, paint::yellow);
  TailRotor(p.tailRotor, 4, 0.9f, paint::darkGrey, paint::white);
  return Assemble("Hornet", p, l);
}

// Heli03: a big passenger helicopter, a cabin with a row of windows, five blades, wheels under sponsons.
Model Liner() {
  Parts p;
  Layout l{{0, 3.65f, 0}, {0.28f, 3.3f, -8.1f}, {1.3f, 1.2f, 0.8f}, {0, 0.65f, 0}, 16, 2.6f};
  p.body.Box({0, 1.9f, -0.1f}, {2.5f, 2.1f, 5.0f}, paint::white);                         // cabin
  p.body.Sphere({0, 1.78f, 2.4f}, {1.25f, 1.05f, 1.35f}, 4, 8, paint::white);            // nose
  p.body.Box({0, 1.45f, -0.1f}, {2.54f, 0.3f, 5.04f}, paint::blue);                      // cheat line
  p.body.Box({0, 3.15f, -0.3f}, {1.6f, 0.6f, 2.8f}, paint::grey);                        // engine housing
  for (float side : {-1.0f, 1.0f}) {
    Tube(p.body, {side * 0.5f, 3.15f, -1.7f}, {side * 0.5f, 3.15f, -2.1f}, 0.22f, 0.26f, 6, paint::darkGrey);
    p.body.Box({side * 1.5f, 0.95f, -0.4f}, {0.6f, 0.5f, 1.6f}, paint::blue);             // sponsons
  }
  p.body.Cylinder({0, 3.4f, 0}, 0.3f, 0.2f, 0.16f, 6, paint::darkGrey);                  // mast
  Tube(p.body, {0, 2.35f, -2.4f}, {0, 2.75f, -8.0f}, 0.62f, 0.22f, 8, paint::white);     // boom
  p.body.Box({0, 3.45f, -8.05f}, {0.16f, 1.6f, 1.0f}, paint::blue);                      // fin
  p.body.Box({0, 2.75f, -7.4f}, {2.4f, 0.1f, 0.6f}, paint::white);                       // tail plane
  p.glass.Sphere({0, 2.1f, 2.85f}, {1.0f, 0.65f, 0.85f}, 3, 8, paint::glass);            // cockpit
  for (float side : {-1.0f, 1.0f})
    for (int w = 0; w < 5; ++w)
      p.glass.Box({side * 1.26f, 2.2f, -1.9f + 0.75f * float(w)}, {0.04f, 0.5f, 0.45f}, paint::glass);
  Wheel(p.gear, {0, 0.35f, 2.7f}, 0.35f, {0, 1.0f, 2.7f});
  for (float side : {-1.0f, 1.0f}) Wheel(p.gear, {side * 1.55f, 0.35f, -0.4f}, 0.35f, {side * 1.55f, 0.8f, -0.4f});
  MainRotor(p.mainRotor, 5, 6.4f, 0.42f, paint::darkGrey, paint::white);
  TailRotor(p.tailRotor, 4, 1.1f, paint::darkGrey, paint::blue);
  return Assemble("Liner", p, l);
}

// Heli04: the red-and-white rescue helicopter, with a winch over the side door and a searchlight.
Model Guardian() {
  Parts p;
  Layout l{{0, 3.1f, 0.1f}, {0.22f, 2.8f, -6.6f}, {1.6f, 1.95f, 0.6f}, {0, 0.6f, 0.3f}, 13, 2.2f};
  const size_t hull = p.body.VertexCount();
  p.body.Sphere({0, 1.6f, 0.5f}, {1.25f, 1.15f, 2.8f}, 5, 8, paint::red);
  Repaint(p.body, hull, paint::white, [](vec3 c) { return c.y < 1.3f; });
  p.body.Box({0, 2.62f, 0}, {1.0f, 0.55f, 1.9f}, paint::white);                          // engine housing
  p.body.Cylinder({0, 2.85f, 0.1f}, 0.3f, 0.18f, 0.14f, 6, paint::darkGrey);             // mast
  Tube(p.body, {0, 1.7f, -1.6f}, {0, 2.1f, -6.45f}, 0.5f, 0.2f, 7, paint::red);          // boom
  const size_t tail = p.body.VertexCount();
  p.body.Box({0, 2.8f, -6.5f}, {0.14f, 1.4f, 0.8f}, paint::red);                         // fin
  Repaint(p.body, tail, paint::white, [](vec3 c) { return c.y > 3.1f; });                // white fin tip
  p.body.Box({0, 2.05f, -5.8f}, {1.8f, 0.08f, 0.5f}, paint::white);                      // tail plane
  p.body.Box({1.3f, 2.25f, 0.6f}, {0.6f, 0.14f, 0.14f}, paint::grey);                    // winch arm
  Tube(p.body, {1.6f, 2.0f, 0.6f}, {1.6f, 2.25f, 0.6f}, 0.12f, 0.12f, 6, paint::darkGrey);  // winch drum
  p.body.Sphere({0.45f, 0.72f, 2.0f}, {0.18f, 0.18f, 0.18f}, 3, 6, paint::yellow);       // searchlight
  p.glass.Sphere({0, 1.9f, 1.95f}, {0.95f, 0.7f, 1.1f}, 4, 8, paint::glass);
  p.glass.Box({1.21f, 1.75f, 0.6f}, {0.04f, 0.6f, 1.0f}, paint::glass);                  // door windows
  p.glass.Box({-1.21f, 1.75f, 0.6f}, {0.04f, 0.6f, 1.0f}, paint::glass);
  Skids(p.gear, 1.05f, -1.4f, 1.9f, 0.95f, {1.2f, -0.7f});
  MainRotor(p.mainRotor, 4, 5.4f, 0.34f, paint::darkGrey, paint::white);
  TailRotor(p.tailRotor, 3, 0.95f, paint::white, paint::red);
  return Assemble("Guardian", p, l);
}

// Heli05: the heavy crane: a spine with a cockpit pod on tall legs, room for a load underneath, six blades.
Model Mule() {
  Parts p;
  Layout l{{0, 4.5f, -0.3f}, {0.3f, 4.35f, -9.35f}, {0, 2.0f, 1.6f}, {0, 1.95f, -0.4f}, 18, 3.4f};
  p.body.Box({0, 2.95f, -0.6f}, {1.2f, 1.2f, 6.4f}, paint::orange);                       // spine
  p.body.Sphere({0, 2.7f, 2.9f}, {1.1f, 1.2f, 1.4f}, 4, 8, paint::orange);               // cockpit pod
  p.body.Box({0, 2.18f, -0.4f}, {1.0f, 0.3f, 1.4f}, paint::darkGrey);                    // hook frame
  for (float side : {-1.0f, 1.0f})
    Tube(p.body, {side * 0.78f, 3.75f, -1.3f}, {side * 0.78f, 3.75f, 1.2f}, 0.46f, 0.42f, 8, paint::grey);  // engines
  p.body.Cylinder({0, 3.55f, -0.3f}, 0.9f, 0.24f, 0.2f, 6, paint::darkGrey);              // mast
  Tube(p.body, {0, 3.1f, -3.7f}, {0, 3.65f, -9.2f}, 0.58f, 0.25f, 8, paint::orange);     // boom
  p.body.Box({0, 4.45f, -9.25f}, {0.18f, 1.8f, 1.1f}, paint::orange);                    // fin
  p.body.Box({0, 3.65f, -8.6f}, {2.6f, 0.1f, 0.6f}, paint::darkGrey);                    // tail plane
  p.glass.Sphere({0, 3.0f, 3.55f}, {0.9f, 0.8f, 0.8f}, 3, 8, paint::glass);
  p.glass.Box({0, 2.45f, 1.55f}, {0.9f, 0.6f, 0.04f}, paint::glass);                     // rear-facing crane window
  for (float side : {-1.0f, 1.0f}) {
    Wheel(p.gear, {side * 1.7f, 0.45f, 2.3f}, 0.45f, {side * 0.6f, 2.5f, 2.1f});
    Wheel(p.gear, {side * 2.1f, 0.45f, -2.9f}, 0.45f, {side * 0.6f, 2.5f, -2.7f});
  }
  MainRotor(p.mainRotor, 6, 7.6f, 0.5f, paint::darkGrey, paint::yellow);
  TailRotor(p.tailRotor, 4, 1.4f, paint::darkGrey, paint::white);
  return Assemble("Mule", p, l);
}

// Heli06: the executive special, a sleek graphite body with a gold line and a shrouded tail rotor.
Model Falcon() {
  Parts p;
  Layout l{{0, 2.85f, 0}, {0, 1.9f, -6.3f}, {0.95f, 1.15f, 0.6f}, {0, 0.55f, 0.4f}, 12, 2.0f};
  p.body.Sphere({0, 1.45f, 0.6f}, {1.1f, 1.0f, 3.0f}, 5, 10, paint::graphite);
  p.body.Sphere({0, 1.25f, 2.8f}, {0.7f, 0.55f, 1.0f}, 3, 8, paint::graphite);          // long nose
  p.body.Sphere({0, 1.3f, 0.6f}, {1.12f, 0.1f, 3.02f}, 2, 10, paint::gold);             // the gold line round it
  p.body.Sphere({0, 2.3f, -0.3f}, {0.75f, 0.45f, 1.7f}, 3, 8, paint::graphite);         // faired engine
  p.body.Cylinder({0, 2.55f, 0}, 0.3f, 0.16f, 0.12f, 6, paint::darkGrey);                // mast
  Tube(p.body, {0, 1.6f, -1.8f}, {0, 1.9f, -5.7f}, 0.48f, 0.28f, 8, paint::graphite);   // boom
  {  // the shroud round the tail rotor: a ring turned to face sideways
    const size_t from = p.body.VertexCount();
    p.body.Torus({0, 0, 0}, 0.78f, 0.17f, 14, 5, paint::graphite);
    p.body.Transform(from, Translate(l.tailRotor) * Rotate(90, {0, 1, 0}));
  }
  p.body.Box({0, 2.85f, -6.5f}, {0.12f, 1.1f, 0.9f}, paint::gold);                       // fin
  p.body.Box({0, 1.95f, -5.3f}, {1.9f, 0.08f, 0.45f}, paint::graphite);                  // tail plane
  for (float side : {-1.0f, 1.0f}) p.body.Box({side * 0.95f, 1.95f, -5.3f}, {0.06f, 0.5f, 0.45f}, paint::gold);
  p.glass.Sphere({0, 1.8f, 1.75f}, {1.0f, 0.65f, 1.35f}, 4, 10, paint::glass);
  Skids(p.gear, 0.95f, -1.3f, 1.8f, 0.7f, {1.1f, -0.6f});
  MainRotor(p.mainRotor, 5, 5.2f, 0.3f, paint::graphite, paint::gold);
  TailRotor(p.tailRotor, 7, 0.6f, paint::darkGrey, paint::gold);
  return Assemble("Falcon", p, l);
}

}  // namespace

std::vector<NamedModel> BuildHelicopters() {
  return {{"heli01.glb", Sparrow()}, {"heli02.glb", Hornet()}, {"heli03.glb", Liner()},
          {"heli04.glb", Guardian()}, {"heli05.glb", Mule()},  {"heli06.glb", Falcon()}};
}

}  // namespace sky::meshes
