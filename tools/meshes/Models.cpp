/*
 * Builds low-polygon models in memory and pairs each with a .glb file name. A builder function
 * fills a MeshBuilder with boxes, cylinders and spheres, then hands it to Single, which moves the
 * geometry into one mesh on one node; Helicopter makes three meshes instead, so that its rotors
 * can turn on nodes of their own. Parts that need turning are added near the origin and then moved
 * by Transform from a remembered vertex count, so the order of additions matters. BuildAllModels
 * runs these builders and appends the helicopters and aircraft.
 */
#include "Models.h"

#include "Aircraft.h"
#include "Helicopters.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sky::meshes {
namespace {

using render::MeshBuilder;
using render::Model;
using render::ModelNode;
using glm::vec3;
using glm::vec4;

// One palette for everything: bright, slightly warm, no pure black or white.
namespace colour {
// The tones shared with VehiclePaint.h (red, white, darkGrey, glass, yellow, orange, blue) are
// separate copies with equal values; change both to keep them matching.
const vec4 red{0.88f, 0.25f, 0.2f, 1}, white{0.95f, 0.95f, 0.92f, 1}, darkGrey{0.26f, 0.28f, 0.32f, 1};
const vec4 glass{0.36f, 0.62f, 0.82f, 1}, yellow{0.98f, 0.78f, 0.22f, 1}, leaf{0.33f, 0.65f, 0.3f, 1};
const vec4 pine{0.2f, 0.5f, 0.3f, 1}, trunk{0.52f, 0.35f, 0.21f, 1}, rock{0.6f, 0.58f, 0.55f, 1};
const vec4 orange{0.97f, 0.56f, 0.18f, 1}, blue{0.26f, 0.5f, 0.86f, 1}, skin{0.95f, 0.77f, 0.61f, 1};
const vec4 wood{0.74f, 0.55f, 0.32f, 1}, concrete{0.72f, 0.72f, 0.7f, 1}, roof{0.7f, 0.3f, 0.24f, 1};
const vec4 teal{0.2f, 0.68f, 0.66f, 1}, purple{0.6f, 0.4f, 0.78f, 1};
}  // namespace colour

// Moves the vertices and indices out of the builder, so the builder must not be used for more
// geometry or read afterwards.
std::shared_ptr<render::Mesh> Finish(const std::string& name, MeshBuilder& b) {
  return std::make_shared<render::Mesh>(name, std::move(b.Vertices()), std::move(b.Indices()));
}

// The node has parent -1 (a root), an identity transform and mesh index 0; node and mesh share the
// name.
Model Single(const std::string& name, MeshBuilder& b) {
  Model m;
  m.meshes.push_back(Finish(name, b));
  m.nodes.push_back({name, -1, vec3(0), glm::quat(1, 0, 0, 0), vec3(1), 0});
  return m;
}

Model Helicopter() {
  MeshBuilder body;
  body.Sphere({0, 1.5f, 0.4f}, {1.25f, 1.2f, 2.6f}, 5, 8, colour::red);            // cabin
  body.Sphere({0, 1.75f, 1.75f}, {0.95f, 0.75f, 1.2f}, 4, 8, colour::glass);       // windscreen
  {  // tail boom, laid along -Z
    // Remembering the count before adding lets Transform move only the vertices added after it;
    // the cabin and windscreen stay put.
    const size_t from = body.VertexCount();
    body.Cylinder({0, 0, 0}, 5.2f, 0.55f, 0.22f, 6, colour::white);
    // The cylinder is built upwards from the origin. Turning it -90 degrees about X sends +Y to
    // -Z, and the translation, applied last, makes it run from z = -1.6 to z = -6.8, thin end at
    // the tail.
    body.Transform(from, glm::translate(glm::mat4(1.0f), vec3(0, 1.6f, -1.6f)) *
                             glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), vec3(1, 0, 0)));
  }
  body.Box({0, 2.45f, -6.7f}, {0.14f, 1.5f, 0.8f}, colour::red);      // fin
  body.Box({0, 1.75f, -6.2f}, {1.6f, 0.1f, 0.5f}, colour::white);     // tail plane
  body.Box({0, 2.75f, 0.2f}, {0.7f, 0.45f, 1.6f}, colour::white);     // engine housing
  body.Cylinder({0, 2.95f, 0.2f}, 0.35f, 0.2f, 0.2f, 6, colour::darkGrey);  // mast
  for (float side : {-1.0f, 1.0f}) {
    body.Box({side * 1.05f, 0.12f, 0.4f}, {0.14f, 0.14f, 3.8f}, colour::darkGrey);  // skid
    body.Box({side * 0.85f, 0.55f, 1.3f}, {0.1f, 0.8f, 0.1f}, colour::darkGrey);    // struts
    body.Box({side * 0.85f, 0.55f, -0.5f}, {0.1f, 0.8f, 0.1f}, colour::darkGrey);
  }
  // Each rotor is modelled about its own origin, not where it sits on the body, so that turning
  // its node spins it in place.
  MeshBuilder mainRotor;
  mainRotor.Cylinder({0, -0.05f, 0}, 0.2f, 0.3f, 0.3f, 6, colour::darkGrey);
  for (int blade = 0; blade < 4; ++blade) {
    const size_t from = mainRotor.VertexCount();
    // One box is one blade, from 0.2 to 5.2 m out, so four copies at 0, 90, 180 and 270 degrees
    // are needed.
    mainRotor.Box({0, 0.05f, 2.7f}, {0.32f, 0.05f, 5.0f}, colour::darkGrey);
    mainRotor.Box({0, 0.06f, 5.0f}, {0.33f, 0.05f, 0.4f}, colour::yellow);  // tip stripe
    mainRotor.Transform(from, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f * float(blade)), vec3(0, 1, 0)));
  }
  MeshBuilder tailRotor;
  tailRotor.Cylinder({0, 0, 0}, 0.12f, 0.12f, 0.12f, 6, colour::darkGrey);
  for (int blade = 0; blade < 2; ++blade) {
    const size_t from = tailRotor.VertexCount();
    // This box is centred on the axis and so makes two opposite blades; two copies at 0 and 90
    // degrees give a four-armed cross in the YZ plane.
    tailRotor.Box({0.08f, 0, 0}, {0.04f, 1.6f, 0.18f}, colour::white);
    tailRotor.Transform(from, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f * float(blade)), vec3(1, 0, 0)));
  }
  Model m;
  // The nodes below refer to these meshes by position, 0, 1 and 2, so the order here and their
  // last field must change together.
  m.meshes = {Finish("HelicopterBody", body), Finish("MainRotor", mainRotor), Finish("TailRotor", tailRotor)};
  // The root has to stay the first node, since both rotors name parent 0.
  m.nodes.push_back({"Helicopter", -1, vec3(0), glm::quat(1, 0, 0, 0), vec3(1), 0});
  m.nodes.push_back({"MainRotor", 0, vec3(0, 3.25f, 0.2f), glm::quat(1, 0, 0, 0), vec3(1), 1});
  m.nodes.push_back({"TailRotor", 0, vec3(0.12f, 2.4f, -6.75f), glm::quat(1, 0, 0, 0), vec3(1), 2});
  return m;
}

// Trees come in a near mesh and a far one of a few triangles.
Model PineTree(bool low) {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, 1.6f, 0.3f, 0.22f, low ? 3 : 5, colour::trunk, false);
  if (low) {
    // One cone from 1.2 to 8.0 m replaces the three stacked ones, whose topmost also ends at 4.7 +
    // 3.3 = 8.0, so the tree keeps its height when the meshes are swapped.
    b.Cylinder({0, 1.2f, 0}, 6.8f, 2.3f, 0, 4, colour::pine, true);
  } else {
    b.Cylinder({0, 1.2f, 0}, 3.2f, 2.4f, 0, 7, colour::pine, true);
    b.Cylinder({0, 3.0f, 0}, 2.8f, 1.9f, 0, 7, colour::pine, true);
    b.Cylinder({0, 4.7f, 0}, 3.3f, 1.35f, 0, 7, colour::pine, true);
  }
  return Single(low ? "PineTreeLow" : "PineTree", b);
}

Model RoundTree(bool low) {
  MeshBuilder b;
  // The trunk's ends are left uncapped: its top at 2.4 m is inside the crown, which reaches down
  // to about 1.7 m.
  b.Cylinder({0, 0, 0}, 2.4f, 0.32f, 0.24f, low ? 3 : 5, colour::trunk, false);
  if (low) {
    b.Sphere({0, 3.9f, 0}, {2.3f, 2.3f, 2.3f}, 2, 4, colour::leaf);
  } else {
    b.Sphere({0, 3.9f, 0}, {2.4f, 2.2f, 2.4f}, 4, 6, colour::leaf);
    b.Sphere({0.9f, 3.2f, 0.6f}, {1.3f, 1.2f, 1.3f}, 3, 5, colour::leaf);
  }
  return Single(low ? "RoundTreeLow" : "RoundTree", b);
}

// Distant meshes, for trees a few pixels tall: the crown's outline and colour, widened a little where fewer sides
// would show less leaf than the far mesh does; the pine's cone hides its trunk anyway.
Model PineTreeDistant() {
  MeshBuilder b;
  // The apex matches the 8.0 m of the other two pine meshes; the radius of 2.8 exceeds their 2.4
  // and 2.3.
  ThreeSidedCone(b, 0.9f, 2.8f, {0, 8.0f, 0}, colour::pine);
  return Single("PineTreeDistant", b);
}

Model RoundTreeDistant() {
  MeshBuilder b;
  // The crown spans 4.0 - 1.9 = 2.1 m to 4.0 + 2.4 = 6.4 m, and the trunk ends at 2.1 + 0.3 = 2.4
  // m, as in the nearer meshes.
  DistantCrown(b, 4.0f, 3.2f, 2.4f, 1.9f, colour::leaf, colour::trunk);
  return Single("RoundTreeDistant", b);
}

Model Rock() {
  MeshBuilder b;
  b.Sphere({0, 0.4f, 0}, {1.6f, 1.1f, 1.3f}, 3, 5, colour::rock);
  // Squash one side so it reads as a boulder rather than an egg.
  for (auto& v : b.Vertices())
    if (v.position.x > 0.3f) v.position.y *= 0.7f;
  return Single("Rock", b);
}

Model LandingPad() {
  MeshBuilder b;
  // Each layer starts where the one below ends (0.25, then 0.27 m), so no two tops share a plane
  // and flicker. The yellow shows only as a ring between radii 5.6 and 6.2.
  b.Cylinder({0, 0, 0}, 0.25f, 7.0f, 7.0f, 12, colour::concrete);
  b.Cylinder({0, 0.25f, 0}, 0.02f, 6.2f, 6.2f, 12, colour::yellow);
  b.Cylinder({0, 0.27f, 0}, 0.02f, 5.6f, 5.6f, 12, colour::concrete);
  // The "H".
  b.Box({-1.3f, 0.3f, 0}, {0.6f, 0.04f, 4.0f}, colour::white);
  b.Box({1.3f, 0.3f, 0}, {0.6f, 0.04f, 4.0f}, colour::white);
  // The bar spans x = -1 to 1, exactly between the uprights' inner edges (1.3 - 0.3), so the white
  // tops meet without overlapping.
  b.Box({0, 0.3f, 0}, {2.0f, 0.04f, 0.6f}, colour::white);
  return Single("LandingPad", b);
}

Model Flag() {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, 6.0f, 0.08f, 0.06f, 5, colour::white);
  b.Sphere({0, 6.05f, 0}, {0.14f, 0.14f, 0.14f}, 2, 4, colour::yellow);
  b.Box({0, 5.2f, 1.1f}, {0.05f, 1.3f, 2.1f}, colour::red);
  return Single("Flag", b);
}

Model Ring() {
  MeshBuilder b;
  b.Torus({0, 0, 0}, 6.0f, 0.55f, 16, 5, colour::orange);
  // Stripes every quarter make the ring's turn visible in flight.
  for (int i = 0; i < 4; ++i) {
    const size_t from = b.VertexCount();
    // The ring stands in the XY plane with its opening along Z. The box is 1.25 m across against a
    // tube of 1.1 m, so the stripe shows on the outside.
    b.Box({6.0f, 0, 0}, {1.25f, 0.5f, 1.25f}, colour::white);
    b.Transform(from, glm::rotate(glm::mat4(1.0f), glm::radians(45.0f + 90.0f * float(i)), vec3(0, 0, 1)));
  }
  return Single("Ring", b);
}

Model Balloon() {
  MeshBuilder b;
  const vec4 bands[] = {colour::red, colour::yellow, colour::blue, colour::yellow, colour::red, colour::white};
  b.Sphere({0, 9.0f, 0}, {4.0f, 4.6f, 4.0f}, 6, 10, colour::red);
  // Colour the envelope in horizontal bands.
  for (auto& v : b.Vertices()) {
    // The envelope runs from 13.6 m down to 4.4 m. A vertex at 9.0 m gives 4.6 / 1.6 = 2.875, band
    // 2 (blue); the lowest gives 5.75, band 5. The clamp guards the array against rounding at the
    // top. The skirt and basket must be added after this loop, or they would be recoloured too.
    int band = std::clamp(int((13.6f - v.position.y) / 1.6f), 0, 5);
    v.colour = bands[band];
  }
  b.Cylinder({0, 4.4f, 0}, 0.9f, 1.0f, 1.8f, 8, colour::red, false);  // skirt
  b.Box({0, 0.6f, 0}, {1.4f, 1.2f, 1.4f}, colour::wood);              // basket
  // The four ropes reach from the basket's top at 1.2 m to the skirt's lower edge at 4.4 m.
  for (float x : {-0.6f, 0.6f})
    for (float z : {-0.6f, 0.6f}) b.Box({x, 2.8f, z}, {0.05f, 3.2f, 0.05f}, colour::darkGrey);
  return Single("Balloon", b);
}

Model Civilian() {
  MeshBuilder b;
  // The feet are at y = 0 and the head's top is at 2.05 m; body and head overlap the part beneath
  // by a centimetre or two, so no gap shows.
  b.Box({-0.14f, 0.45f, 0}, {0.2f, 0.9f, 0.24f}, colour::blue);   // legs
  b.Box({0.14f, 0.45f, 0}, {0.2f, 0.9f, 0.24f}, colour::blue);
  b.Box({0, 1.25f, 0}, {0.56f, 0.72f, 0.3f}, colour::orange);     // body
  b.Box({-0.38f, 1.2f, 0}, {0.16f, 0.66f, 0.18f}, colour::orange); // arms
  b.Box({0.38f, 1.2f, 0}, {0.16f, 0.66f, 0.18f}, colour::orange);
  b.Sphere({0, 1.82f, 0}, {0.2f, 0.23f, 0.2f}, 3, 6, colour::skin);
  return Single("Civilian", b);
}

// The winch hook at the rescue line's end, hung from its origin (where the line ends): a swivel, a bright weight
// that keeps the line taut and shows where it ends from the cockpit's height, and an open steel hook under it.
Model RescueHook() {
  MeshBuilder b;
  // Cylinders grow upwards from their base point, so starting at -0.1 puts the swivel's top
  // exactly at the origin. The other parts hang lower, down to -0.77.
  b.Cylinder({0, -0.1f, 0}, 0.1f, 0.045f, 0.045f, 4, colour::darkGrey, false);  // swivel
  b.Sphere({0, -0.32f, 0}, {0.22f, 0.23f, 0.22f}, 3, 6, colour::yellow);       // weight
  b.Box({0, -0.62f, 0}, {0.06f, 0.18f, 0.06f}, colour::darkGrey);              // shank
  b.Box({0.07f, -0.74f, 0}, {0.2f, 0.06f, 0.06f}, colour::darkGrey);           // bend
  b.Box({0.14f, -0.67f, 0}, {0.06f, 0.14f, 0.06f}, colour::darkGrey);          // point, turned up
  return Single("RescueHook", b);
}

Model CargoCrate() {
  MeshBuilder b;
  b.Box({0, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, colour::wood);
  // Planks on every side face.
  for (float s : {-1.0f, 1.0f}) {
    // Planks are centred 0.77 m out, with the crate's face at 0.75: they sink in slightly and
    // stand about 4.5 cm proud.
    b.Box({s * 0.77f, 0.75f, 0}, {0.05f, 0.2f, 1.5f}, colour::trunk);
    b.Box({0, 0.75f, s * 0.77f}, {1.5f, 0.2f, 0.05f}, colour::trunk);
  }
  b.Box({0, 1.52f, 0}, {0.2f, 0.05f, 1.5f}, colour::trunk);
  return Single("CargoCrate", b);
}

Model House() {
  MeshBuilder b;
  b.Box({0, 2.0f, 0}, {8, 4, 6}, colour::white);
  // Gable roof.
  const vec3 a{-4.4f, 4, -3.4f}, c{4.4f, 4, -3.4f}, d{4.4f, 4, 3.4f}, e{-4.4f, 4, 3.4f};
  const vec3 ridgeBack{-4.4f, 6.6f, 0}, ridgeFront{4.4f, 6.6f, 0};
  // Corners run counter-clockwise seen from outside, which makes the slope's normal point up and
  // outwards. Reversing them would turn the face inwards.
  b.Quad(a, ridgeBack, ridgeFront, c, colour::roof);
  b.Quad(d, ridgeFront, ridgeBack, e, colour::roof);
  // The gable is set in at the wall line, x = -4, and peaks at 6.4 m, just below the 6.6 m ridge,
  // so it stays under the roof.
  b.Triangle({-4, 4, -3}, {-4, 4, 3}, {-4, 6.4f, 0}, colour::white);
  b.Triangle({4, 4, 3}, {4, 4, -3}, {4, 6.4f, 0}, colour::white);
  b.Box({0, 1.1f, 3.02f}, {1.2f, 2.2f, 0.05f}, colour::wood);  // door
  for (float x : {-2.5f, 2.5f}) b.Box({x, 2.4f, 3.02f}, {1.3f, 1.1f, 0.05f}, colour::glass);
  return Single("House", b);
}

Model Tower() {
  MeshBuilder b;
  b.Box({0, 9, 0}, {8, 18, 8}, colour::concrete);
  for (int floor = 0; floor < 5; ++floor)
    for (float s : {-1.0f, 1.0f}) {
      // Window rows are centred at 2.5, 5.8, 9.1, 12.4 and 15.7 m; the last ends at 16.4 m, below
      // the roof at 18.
      b.Box({0, 2.5f + 3.3f * float(floor), s * 4.02f}, {6.5f, 1.4f, 0.05f}, colour::glass);
      b.Box({s * 4.02f, 2.5f + 3.3f * float(floor), 0}, {0.05f, 1.4f, 6.5f}, colour::glass);
    }
  b.Box({0, 18.2f, 0}, {8.4f, 0.4f, 8.4f}, colour::darkGrey);
  return Single("Tower", b);
}

Model Hangar() {
  MeshBuilder b;
  b.Box({0, 0.2f, 0}, {18, 0.4f, 22}, colour::concrete);
  // A half-cylinder roof along Z.
  const size_t from = b.VertexCount();
  // Turned 90 degrees about X, the upright cylinder lies along +Z and, after the shift, spans z =
  // -10 to 10. The slab was added before `from` and the door comes after the flattening loop, so
  // neither is pulled to 0.4 m, the slab's top.
  b.Cylinder({0, 0, 0}, 20, 8, 8, 12, colour::teal, true);
  b.Transform(from, glm::translate(glm::mat4(1.0f), vec3(0, 0, -10)) *
                        glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), vec3(1, 0, 0)));
  // Cut the lower half away by pulling it flat onto the floor.
  for (size_t i = from; i < b.VertexCount(); ++i)
    if (b.Vertices()[i].position.y < 0.4f) b.Vertices()[i].position.y = 0.4f;
  b.Box({0, 3, 10.05f}, {9, 6, 0.1f}, colour::darkGrey);  // door
  return Single("Hangar", b);
}

}  // namespace

// Expects an empty builder: the loops below walk all its vertices and triangles, and would bend
// anything added earlier. The 0.01 margin keeps the widest ring at `y` from being moved by
// rounding.
void DistantCrown(MeshBuilder& b, float y, float radius, float up, float down, glm::vec4 leaf, glm::vec4 bark) {
  b.Sphere({0, y, 0}, {radius, up, radius}, 2, 3, leaf);
  auto& v = b.Vertices();
  for (auto& vertex : v)  // the lower point up, for a squat underside
    if (vertex.position.y < y - 0.01f) vertex.position.y = y - down;
  const auto& index = b.Indices();
  for (size_t i = 0; i + 2 < index.size(); i += 3) {  // flat shading: the moved faces' normals again
    const vec3 n = glm::normalize(glm::cross(v[index[i + 1]].position - v[index[i]].position,
                                             v[index[i + 2]].position - v[index[i]].position));
    // This relies on each triangle having its own three vertices; with shared ones the last
    // triangle's normal would win.
    for (size_t k = 0; k < 3; ++k) v[index[i + k]].normal = n;
  }
  // The trunk as one blade, a face each way.
  const vec3 left{-0.3f, 0, 0}, right{0.3f, 0, 0}, top{0, y - down + 0.3f, 0};
  // The trunk is added after the loops so its foot stays on the ground; its top is 0.3 m inside
  // the crown. Two opposite windings keep it visible from front and back when back faces are
  // culled.
  b.Triangle(left, top, right, bark);
  b.Triangle(right, top, left, bark);
}

// Angles go from +Z towards +X, which makes each side's normal point outwards. The apex need not
// be over the ring's centre, so the cone can lean, as the distant palm's trunk does.
void ThreeSidedCone(MeshBuilder& b, float y, float radius, vec3 apex, glm::vec4 colour) {
  for (int i = 0; i < 3; ++i) {
    const float a0 = glm::two_pi<float>() * float(i) / 3, a1 = glm::two_pi<float>() * float(i + 1) / 3;
    b.Triangle(vec3(std::sin(a0) * radius, y, std::cos(a0) * radius), vec3(std::sin(a1) * radius, y, std::cos(a1) * radius),
               apex, colour);
  }
}

// Everything is built anew on each call. The braced list copies its entries, but a model holds its
// meshes by shared pointer, so the vertex data isn't copied. BuildWorldModels is a separate list
// and isn't joined in here.
std::vector<NamedModel> BuildAllModels() {
  std::vector<NamedModel> all = {{"helicopter.glb", Helicopter()},      {"tree_pine.glb", PineTree(false)},
          {"tree_pine_low.glb", PineTree(true)}, {"tree_round.glb", RoundTree(false)},
          {"tree_round_low.glb", RoundTree(true)}, {"tree_pine_distant.glb", PineTreeDistant()},
          {"tree_round_distant.glb", RoundTreeDistant()}, {"rock.glb", Rock()},
          {"landing_pad.glb", LandingPad()},     {"flag.glb", Flag()},
          {"ring.glb", Ring()},                  {"balloon.glb", Balloon()},
          {"civilian.glb", Civilian()},          {"cargo_crate.glb", CargoCrate()},
          {"rescue_hook.glb", RescueHook()},
          {"house.glb", House()},                {"tower.glb", Tower()},
          {"hangar.glb", Hangar()}};
  for (auto& heli : BuildHelicopters()) all.push_back(std::move(heli));
  for (auto& plane : BuildAircraft()) all.push_back(std::move(plane));
  return all;
}

}  // namespace sky::meshes
