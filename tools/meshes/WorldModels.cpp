// The island's buildings, boats, airfield, farm, bridge, power line, rocks, clouds and three more tree species:
// simple solids in the game's palette, each with a far mesh of a few boxes where a street holds many of them.
// Footprints and heights are the ones tools/terrain/Places.cpp places and gives colliders.
#include "WorldModels.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>

namespace sky::meshes {
namespace {

using render::MeshBuilder;
using render::Model;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace colour {
// These are this unit's own tones. Some names match Models.cpp in value (roof, concrete, darkGrey,
// yellow), others differ (glass, red, white, wood, blue), so a colour can't be assumed equal
// across the two.
const vec4 wall{0.95f, 0.93f, 0.88f, 1}, glass{0.36f, 0.55f, 0.72f, 1}, roof{0.7f, 0.3f, 0.24f, 1};
const vec4 slate{0.36f, 0.38f, 0.44f, 1}, concrete{0.72f, 0.72f, 0.7f, 1}, darkGrey{0.26f, 0.28f, 0.32f, 1};
const vec4 wood{0.62f, 0.45f, 0.28f, 1}, red{0.8f, 0.22f, 0.18f, 1}, white{0.96f, 0.96f, 0.94f, 1};
const vec4 yellow{0.98f, 0.78f, 0.22f, 1}, asphalt{0.3f, 0.31f, 0.33f, 1}, green{0.3f, 0.55f, 0.28f, 1};
const vec4 blue{0.24f, 0.45f, 0.75f, 1}, metal{0.64f, 0.66f, 0.7f, 1}, rock{0.58f, 0.56f, 0.53f, 1};
const vec4 bark{0.52f, 0.35f, 0.21f, 1}, birchBark{0.9f, 0.88f, 0.82f, 1}, birchLeaf{0.55f, 0.72f, 0.3f, 1};
const vec4 oakLeaf{0.3f, 0.58f, 0.27f, 1};
const vec4 palmLeaf{0.32f, 0.62f, 0.28f, 1}, palmTrunk{0.66f, 0.52f, 0.34f, 1}, cloud{0.97f, 0.98f, 1.0f, 1};
const vec4 awning{0.2f, 0.6f, 0.55f, 1}, barnRed{0.66f, 0.2f, 0.16f, 1}, soil{0.78f, 0.66f, 0.5f, 1};
}  // namespace colour

// The last step of each builder below. It moves the geometry out of `b`, which is spent
// afterwards, and hangs it on a single root node (parent -1) with an identity transform and mesh
// index 0.
Model Single(const std::string& name, MeshBuilder& b) {
  Model m;
  m.meshes.push_back(std::make_shared<render::Mesh>(name, std::move(b.Vertices()), std::move(b.Indices())));
  m.nodes.push_back({name, -1, vec3(0), glm::quat(1, 0, 0, 0), vec3(1), 0});
  return m;
}

// A box standing on y = base, centred on x and z.
void Block(MeshBuilder& b, vec3 size, vec4 c, float base = 0, vec3 at = vec3(0)) {
  // Boxes are placed by their centre, hence the half height. A rim 0.5 high with base 5 is centred
  // at 5.25 and spans 5 to 5.5; a y in `at` would add to `base`.
  b.Box(at + vec3(0, base + size.y * 0.5f, 0), size, c);
}

// A gable roof over a w (x) by d (z) box whose top is at y, ridge along x.
void GableRoof(MeshBuilder& b, float w, float d, float y, float rise, vec4 c, vec4 gable) {
  // The roof overhangs the walls by 0.3 m at the gable ends and 0.4 m at the eaves, so it is
  // larger than the w by d passed in.
  const float ox = w * 0.5f + 0.3f, oz = d * 0.5f + 0.4f;
  const vec3 ridgeBack{-ox, y + rise, 0}, ridgeFront{ox, y + rise, 0};
  b.Quad({-ox, y, -oz}, ridgeBack, ridgeFront, {ox, y, -oz}, c);
  b.Quad({ox, y, oz}, ridgeFront, ridgeBack, {-ox, y, oz}, c);
  const float gx = w * 0.5f, gz = d * 0.5f;
  // Scaling the rise by gz / oz gives the gable the roof's own slope, so it stays below the roof
  // everywhere. For d = 6, y = 4 and rise = 2.6 it peaks at 4 + 2.6 * 3 / 3.4 = 6.29, under the
  // ridge at 6.6.
  b.Triangle({-gx, y, -gz}, {-gx, y, gz}, {-gx, y + rise * (gz / oz), 0}, gable);
  b.Triangle({gx, y, gz}, {gx, y, -gz}, {gx, y + rise * (gz / oz), 0}, gable);
}

// Windows as flat quads just proud of the four walls of a w x h x d box on y = 0.
void Windows(MeshBuilder& b, vec3 size, int floors, float floorHeight, float firstSill, float spacing, vec2 pane,
             vec4 c) {
  // The 3 cm stand-off keeps the panes from lying in the wall's plane, where the two would
  // flicker. The box is taken as centred on the origin; there is no offset parameter.
  const float hx = size.x * 0.5f + 0.03f, hz = size.z * 0.5f + 0.03f;
  for (int f = 0; f < floors; ++f) {
    const float y0 = firstSill + floorHeight * float(f), y1 = y0 + pane.y;
    // A row whose top would come within 0.3 m of the wall's top ends the loop, since higher rows
    // can't fit either. The apartment's fifth row reaches 1.2 + 12 + 1.4 = 14.6, just within its
    // limit of 14.7.
    if (y1 > size.y - 0.3f) break;
    for (int face = 0; face < 4; ++face) {
      const float length = face < 2 ? size.x : size.z;
      // `spacing` is only a lower guide: the count is rounded down, at least one, and the panes
      // are then spread evenly. A 12 m wall at 2.6 gives int(11 / 2.6) = 4 panes, 3 m apart.
      const int count = std::max(1, int((length - 1) / spacing));
      for (int i = 0; i < count; ++i) {
        // The centre of the i-th of `count` equal shares of the wall; for that 12 m wall they are
        // -4.5, -1.5, 1.5 and 4.5.
        const float m = -length * 0.5f + length * (float(i) + 0.5f) / float(count);
        const float a = m - pane.x * 0.5f, e = m + pane.x * 0.5f;
        // Each face lists its corners in its own order so that the normal points away from the
        // building; swapping `a` and `e` in one of them would turn its panes inwards.
        switch (face) {
          case 0: b.Quad({e, y0, hz}, {e, y1, hz}, {a, y1, hz}, {a, y0, hz}, c); break;      // front, +Z
          case 1: b.Quad({a, y0, -hz}, {a, y1, -hz}, {e, y1, -hz}, {e, y0, -hz}, c); break;  // back, -Z
          case 2: b.Quad({hx, y0, a}, {hx, y1, a}, {hx, y1, e}, {hx, y0, e}, c); break;      // +X
          default: b.Quad({-hx, y0, e}, {-hx, y1, e}, {-hx, y1, a}, {-hx, y0, a}, c); break; // -X
        }
      }
    }
  }
}

// A flat quad from the ground up, facing +Z. Callers pass a z 4 cm in front of the wall, 1 cm more
// than Windows uses, so a door lies in front of a pane it overlaps.
void Door(MeshBuilder& b, float x, float z, float w, float h, vec4 c) {
  b.Quad({x + w * 0.5f, 0, z}, {x + w * 0.5f, h, z}, {x - w * 0.5f, h, z}, {x - w * 0.5f, 0, z}, c);
}

Model HouseLow() {
  MeshBuilder b;
  // Same walls and 2.6 m rise as House in Models.cpp, without door and windows, so the outline
  // hardly changes when the far mesh takes over.
  Block(b, {8, 4, 6}, colour::wall);
  GableRoof(b, 8, 6, 4, 2.6f, colour::roof, colour::wall);
  return Single("HouseLow", b);
}

Model Shop(bool low) {
  MeshBuilder b;
  // Walls and rim are common to both meshes and keep the outline the same; `low` drops only the
  // details added to the front and the windows.
  Block(b, {10, 5, 8}, colour::wall);
  Block(b, {10.4f, 0.5f, 8.4f}, colour::darkGrey, 5);  // flat roof's rim
  if (!low) {
    b.Quad({4.6f, 0.4f, 4.03f}, {4.6f, 2.6f, 4.03f}, {-4.6f, 2.6f, 4.03f}, {-4.6f, 0.4f, 4.03f}, colour::glass);
    b.Box({0, 3.0f, 4.7f}, {10, 0.2f, 1.4f}, colour::awning);  // awning over the shop window
    Windows(b, {10, 5, 8}, 1, 3, 3.4f, 2.6f, {1.2f, 1.0f}, colour::glass);
    b.Box({0, 3.9f, 4.1f}, {5, 0.7f, 0.1f}, colour::yellow);  // the sign
  }
  return Single(low ? "ShopLow" : "Shop", b);
}

Model Apartment(bool low) {
  MeshBuilder b;
  Block(b, {12, 15, 10}, colour::wall);
  Block(b, {12.4f, 0.6f, 10.4f}, colour::slate, 15);
  if (!low) {
    Windows(b, {12, 15, 10}, 5, 3, 1.2f, 2.6f, {1.3f, 1.4f}, colour::glass);
    // Starts at 1 because the ground floor has no balcony. The slabs lie at 3, 6, 9 and 12 m, each
    // 1.2 m below its floor's window sills, and reach from the wall at z = 5 out to 6.
    for (int f = 1; f < 5; ++f) b.Box({0, 3.0f * float(f), 5.5f}, {6, 0.2f, 1.0f}, colour::concrete);  // balconies
    Door(b, 0, 5.04f, 1.6f, 2.4f, colour::wood);
    // The base of 15.6 is the top of the roof slab, 15 + 0.6; changing the slab's thickness means
    // changing this too.
    Block(b, {2.4f, 1.6f, 2.4f}, colour::concrete, 15.6f, {3, 0, -2});  // roof housing
  }
  return Single(low ? "ApartmentLow" : "Apartment", b);
}

Model TowerLow() {
  MeshBuilder b;
  // The sizes repeat Tower's in Models.cpp (18 m plus a 0.4 m roof); only the glass is left out.
  Block(b, {8, 18, 8}, colour::concrete);
  Block(b, {8.4f, 0.4f, 8.4f}, colour::darkGrey, 18);
  return Single("TowerLow", b);
}

Model Church() {
  MeshBuilder b;
  Block(b, {10, 7, 14}, colour::wall, 0, {0, 0, -2});
  {
    const size_t from = b.VertexCount();
    // Width and depth are swapped, 14 by 10, because the quarter turn exchanges them and makes the
    // roof fit the 10 by 14 nave. The shift to z = -2 follows the turn, to match the nave's own
    // offset.
    GableRoof(b, 14, 10, 7, 4, colour::slate, colour::wall);  // ridge along x, turned to run along z
    b.Transform(from, glm::translate(glm::mat4(1.0f), vec3(0, 0, -2)) *
                          glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), vec3(0, 1, 0)));
  }
  Block(b, {5, 14, 5}, colour::wall, 0, {0, 0, 6.5f});  // the tower at the front
  {  // the spire: four sides turned 45 degrees from the builder's, so its base is square on the tower top
    const size_t from = b.VertexCount();
    // The radius reaches to the corners: 3.4 gives a square of half side 3.4 / 1.414 = 2.4, just
    // inside the tower's 2.5.
    b.Cylinder({0, 0, 0}, 10, 3.4f, 0, 4, colour::slate);
    b.Transform(from, glm::translate(glm::mat4(1.0f), vec3(0, 14, 6.5f)) *
                          glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), vec3(0, 1, 0)));
  }
  b.Box({0, 25, 6.5f}, {0.2f, 1.6f, 0.2f}, colour::yellow);
  Windows(b, {10, 7, 14}, 1, 3, 2.5f, 3.5f, {1.0f, 3.0f}, colour::glass);
  Door(b, 0, 9.04f, 1.8f, 3.2f, colour::wood);
  b.Cylinder({0, 10, 9.03f}, 0.1f, 1.0f, 1.0f, 8, colour::glass);  // rose window, lying flat is fine from above
  return Single("Church", b);
}

Model Warehouse() {
  MeshBuilder b;
  Block(b, {20, 7, 14}, colour::metal);
  GableRoof(b, 20, 14, 7, 2, colour::blue, colour::metal);
  // The ridge runs along x, so both doors are on the long side, under the eaves at 7 m.
  for (float x : {-5.0f, 5.0f}) Door(b, x, 7.04f, 5, 5, colour::darkGrey);
  return Single("Warehouse", b);
}

Model Hospital() {
  MeshBuilder b;
  Block(b, {32, 14, 20}, colour::white);
  Block(b, {32.4f, 0.3f, 20.4f}, colour::concrete, 14);
  Windows(b, {32, 14, 20}, 4, 3.4f, 1.3f, 2.8f, {1.6f, 1.5f}, colour::glass);
  // A red cross on the front, the entrance canopy and the roof pad with its H and yellow ring.
  b.Box({0, 11, 10.1f}, {1.2f, 3.6f, 0.1f}, colour::red);
  // The two bars share a front plane where they cross, which doesn't show because they have the
  // same colour.
  b.Box({0, 11, 10.1f}, {3.6f, 1.2f, 0.1f}, colour::red);
  b.Box({0, 3.2f, 12}, {9, 0.3f, 4}, colour::concrete);
  Door(b, 0, 10.04f, 3, 2.6f, colour::glass);
  // Each layer begins at the top of the one below: roof slab 14.3, yellow 14.35, dark disc 14.4.
  // The smaller dark disc leaves the yellow visible as a ring from 6.9 to 7.5 m, and the H rises
  // to 14.44.
  b.Cylinder({0, 14.3f, 0}, 0.05f, 7.5f, 7.5f, 12, colour::yellow);
  b.Cylinder({0, 14.35f, 0}, 0.05f, 6.9f, 6.9f, 12, colour::darkGrey);
  b.Box({-1.3f, 14.42f, 0}, {0.6f, 0.04f, 4}, colour::white);
  b.Box({1.3f, 14.42f, 0}, {0.6f, 0.04f, 4}, colour::white);
  b.Box({0, 14.42f, 0}, {2, 0.04f, 0.6f}, colour::white);
  return Single("Hospital", b);
}

Model Barn() {
  MeshBuilder b;
  Block(b, {12, 6, 16}, colour::barnRed);
  {
    const size_t from = b.VertexCount();
    // The roof is built 16 by 12 and turned a quarter to cover the 12 by 16 walls. The barn is
    // centred on the origin, so no shift is needed, unlike the church's.
    GableRoof(b, 16, 12, 6, 3, colour::slate, colour::barnRed);
    b.Transform(from, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), vec3(0, 1, 0)));
  }
  Door(b, 0, 8.04f, 4, 4.5f, colour::white);
  return Single("Barn", b);
}

Model Silo() {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, 12, 3, 3, 10, colour::metal);
  // The cap starts with the body's radius and side count, so the edges line up at 12 m.
  b.Cylinder({0, 12, 0}, 2, 3, 0.4f, 10, colour::slate);
  return Single("Silo", b);
}

Model ControlTower() {
  MeshBuilder b;
  Block(b, {4, 15, 4}, colour::white);
  // The parts stack by their bases: shaft to 15, cab to 18.5, roof to 19. The mast starts at 18.7,
  // inside the roof.
  Block(b, {6, 3.5f, 6}, colour::glass, 15);
  Block(b, {6.6f, 0.5f, 6.6f}, colour::darkGrey, 18.5f);
  b.Box({0, 19.6f, 0}, {0.2f, 1.8f, 0.2f}, colour::red);
  return Single("ControlTower", b);
}

Model Lighthouse() {
  MeshBuilder b;
  // Each band's top radius, 2.6 - 0.2 * band, equals the next one's bottom radius, so the tower
  // tapers without steps from 2.8 to 1.6 m at 18 m. Even bands are white. The ends stay open
  // because they meet or are covered.
  for (int band = 0; band < 6; ++band)
    b.Cylinder({0, 3.0f * float(band), 0}, 3, 2.8f - 0.2f * float(band), 2.6f - 0.2f * float(band), 10,
               band % 2 ? colour::red : colour::white, false);
  b.Cylinder({0, 18, 0}, 2.2f, 1.6f, 1.6f, 8, colour::yellow);
  b.Cylinder({0, 20.2f, 0}, 1.8f, 2.0f, 0, 8, colour::red);
  b.Cylinder({0, 17.8f, 0}, 0.3f, 2.6f, 2.6f, 10, colour::darkGrey);
  return Single("Lighthouse", b);
}

Model FuelTank() {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, 6, 5, 5, 12, colour::white);
  b.Cylinder({0, 6, 0}, 1, 5, 3, 12, colour::metal);
  b.Box({0, 3, 5.02f}, {4, 0.6f, 0.1f}, colour::red);
  return Single("FuelTank", b);
}

Model Runway() {
  MeshBuilder b;
  const float length = 900, width = 36;
  // The layers overlap but their tops rise in turn: concrete 0.1, asphalt 0.15, markings 0.18 m,
  // so no top surface coincides with the one beneath it.
  b.Box({0, 0.05f, 0}, {width + 6, 0.1f, length + 6}, colour::concrete);
  b.Box({0, 0.1f, 0}, {width, 0.1f, length}, colour::asphalt);
  // The dashes begin at z = -390, clear of the threshold bars, which cover 418 to 442 m from the
  // middle.
  for (float z = -length * 0.5f + 60; z < length * 0.5f - 60; z += 30) b.Box({0, 0.16f, z}, {0.8f, 0.04f, 14}, colour::white);
  for (float end : {-1.0f, 1.0f}) {
    // Eight bars at x = -14, -10 up to 14, symmetric about the centre line and within the half
    // width of 18.
    for (int i = 0; i < 8; ++i) b.Box({-14 + 4 * float(i), 0.16f, end * (length * 0.5f - 20)}, {1.6f, 0.04f, 24}, colour::white);
    b.Box({0, 0.16f, end * (length * 0.5f - 3)}, {width, 0.04f, 1.2f}, colour::yellow);
  }
  // The edge lines end 445 m from the middle, short of the yellow end bars, which start at 446.4.
  // Markings at the same height therefore don't overlap there.
  for (float s : {-1.0f, 1.0f}) b.Box({s * (width * 0.5f - 1), 0.16f, 0}, {0.5f, 0.04f, length - 10}, colour::white);
  return Single("Runway", b);
}

Model UnitBlock() {
  MeshBuilder b;
  // A unit cube standing on y = 0: scaling its node gives a block of that size with its foot still
  // on the ground.
  Block(b, {1, 1, 1}, colour::concrete);
  return Single("Block", b);
}

Model Pier() {
  // Deck at 2.6 m from the quay (z = 0) out along -Z, on posts into the water.
  MeshBuilder b;
  b.Box({0, 2.45f, -30}, {5, 0.3f, 60}, colour::wood);
  // Seven pairs of posts, z = -4 to -52; -60 itself fails the test. They reach from -3.7 m up to
  // 2.3 m, the underside of the deck.
  for (float z = -4; z > -60; z -= 8)
    for (float x : {-2.2f, 2.2f}) b.Box({x, -0.7f, z}, {0.4f, 6, 0.4f}, colour::bark);
  for (float x : {-2.4f, 2.4f}) b.Box({x, 3.1f, -30}, {0.12f, 0.9f, 60}, colour::white);
  return Single("Pier", b);
}

Model FishingBoat() {
  MeshBuilder b;
  b.Box({0, 0.5f, 0}, {3.6f, 1.8f, 10}, colour::blue);                 // hull
  b.Cylinder({0, -0.4f, 5}, 1.8f, 1.8f, 0.2f, 4, colour::blue);      // bow
  b.Box({0, 1.45f, 0}, {3.7f, 0.12f, 10.1f}, colour::white);
  // The base of 1.4 is the hull's top (0.5 + 0.9). The wheelhouse fills z = -3 to 0, and its
  // window is set against the front at z = 0.
  Block(b, {2.6f, 2.2f, 3}, colour::white, 1.4f, {0, 0, -1.5f});      // wheelhouse
  b.Box({0, 2.6f, 0.05f}, {2.2f, 0.7f, 0.1f}, colour::glass);
  b.Cylinder({0, 1.4f, 1.8f}, 5, 0.1f, 0.08f, 5, colour::darkGrey);   // mast
  b.Box({0, 4.6f, 2.6f}, {0.08f, 0.08f, 1.8f}, colour::darkGrey);
  return Single("FishingBoat", b);
}

Model SailBoat() {
  MeshBuilder b;
  b.Box({0, 0.4f, 0}, {2.6f, 1.2f, 8}, colour::white);
  b.Cylinder({0, -0.2f, 4}, 1.2f, 1.3f, 0.15f, 4, colour::white);
  b.Box({0, 1.05f, -1}, {2.0f, 0.6f, 3}, colour::wood);
  b.Cylinder({0, 1.0f, 0.8f}, 10, 0.1f, 0.07f, 5, colour::metal);
  b.Triangle({0, 2, 0.6f}, {0, 10.5f, 0.7f}, {0, 2, -3.2f}, colour::white);  // the sail, both faces
  // The same triangle with the opposite winding; with one face only the sail would vanish from the
  // other side when back faces are culled.
  b.Triangle({0, 2, 0.6f}, {0, 2, -3.2f}, {0, 10.5f, 0.7f}, colour::white);
  b.Box({0, 0.95f, 0}, {2.65f, 0.12f, 8.05f}, colour::blue);
  return Single("SailBoat", b);
}

Model Field() {
  // 100 x 80 m of crop rows (tinted per field) with a soil border.
  MeshBuilder b;
  b.Box({0, 0, 0}, {100, 0.1f, 80}, colour::soil);
  // The rows run symmetrically from x = -46.5 to -46.5 + 6.2 * 15 = 46.5. With 5 m rows, 1.2 m of
  // soil shows between them and 1 m at the outer edges.
  for (int row = 0; row < 16; ++row) b.Box({-46.5f + 6.2f * float(row), 0.1f, 0}, {5.0f, 0.12f, 77}, colour::white);
  return Single("Field", b);
}

Model Bridge() {
  // A 96 m deck along z, its top at y = 0, on two piers and with railings; arches for the look from the air.
  MeshBuilder b;
  b.Box({0, -0.6f, 0}, {10, 1.2f, 96}, colour::concrete);
  b.Box({0, 0.03f, 0}, {7.6f, 0.06f, 96}, colour::asphalt);
  for (float s : {-1.0f, 1.0f}) {
    b.Box({s * 4.8f, 0.6f, 0}, {0.3f, 1.2f, 96}, colour::white);
    // The piers' tops at -0.5 are inside the deck, which reaches down to -1.2, so no gap can show.
    for (float z : {-16.0f, 16.0f}) b.Box({s * 3.5f, -7.5f, z}, {2.5f, 14, 3}, colour::concrete);
    for (int i = 0; i < 12; ++i) {
      const float z0 = -30 + 5 * float(i), z1 = z0 + 5;
      // A parabola, 0 at z = -30 and 30 and 7.5 at the middle. The twelve 5 m pieces just cover
      // that span.
      auto y = [](float z) { return 7.5f * (1 - (z / 30) * (z / 30)); };
      // The pieces are level boxes at the mean of their two end heights, 0.2 m longer than the
      // step so that they overlap. For z from -5 to 0 the mean is about 7.4, plus 1.2 for the
      // railing's top.
      b.Box({s * 4.8f, 1.2f + (y(z0) + y(z1)) * 0.5f, (z0 + z1) * 0.5f}, {0.5f, 0.5f, 5.2f}, colour::red);
      // The hanger reaches from the railing's top up to the curve at z0; for i = 0 its height is
      // zero, the arch's foot.
      b.Box({s * 4.8f, 1.2f + y(z0) * 0.5f, z0}, {0.15f, y(z0), 0.15f}, colour::white);
    }
  }
  return Single("Bridge", b);
}

Model Pylon() {
  // A lattice power pylon, 24 m, arms along x at 20 m and the top wire at 23.5 m.
  MeshBuilder b;
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) {
      const size_t from = b.VertexCount();
      b.Box({0, 11, 0}, {0.3f, 22.4f, 0.3f}, colour::metal);
      const float lean = glm::degrees(std::atan2(1.6f, 22.0f));
      b.Transform(from, glm::translate(glm::mat4(1.0f), vec3(x * 1.7f, 0, z * 1.7f)) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(lean * x), vec3(0, 0, -1)) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(lean * z), vec3(1, 0, 0)));
    }
  for (float y : {6.0f, 12.0f, 18.0f}) b.Box({0, y, 0}, {3.4f - y * 0.12f, 0.25f, 3.4f - y * 0.12f}, colour::metal);
  // The arms reach 5.5 m to each side. Their height and the tip above, which ends at 23.6, must
  // stay in step with the wire heights given above.
  b.Box({0, 20, 0}, {11, 0.4f, 0.4f}, colour::metal);
  b.Cylinder({0, 22, 0}, 1.6f, 0.3f, 0.1f, 4, colour::metal);
  return Single("Pylon", b);
}

Model Fountain() {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, 0.6f, 5, 5, 12, colour::concrete);
  // The water is 0.6 m smaller in radius than the basin, leaving a concrete rim, and 5 cm higher
  // so that it isn't level with the rim.
  b.Cylinder({0, 0.6f, 0}, 0.05f, 4.4f, 4.4f, 12, colour::glass);
  b.Cylinder({0, 0, 0}, 2.4f, 0.6f, 0.4f, 6, colour::concrete);
  return Single("Fountain", b);
}

Model Cloud(int variant) {
  MeshBuilder b;
  // `variant` must be 0 to 2: it indexes this table and the names below without a check.
  const vec3 puffs[3][5] = {
      {{0, 0, 0}, {18, -3, 4}, {-16, -4, -3}, {6, 4, -8}, {-6, 2, 10}},
      {{0, 0, 0}, {22, -4, 0}, {-22, -5, 2}, {10, 3, 10}, {-10, 1, -10}},
      {{0, 0, 0}, {14, -2, 12}, {-14, -3, -10}, {0, 3, 0}, {24, -5, -6}},
  };
  for (int i = 0; i < 5; ++i) {
    // The first puff is the large core; the others shrink in turn with radii of 10, 9, 8 and 7.
    const float r = i == 0 ? 16 : 11 - float(i);
    b.Sphere(puffs[variant][i], {r * 1.4f, r * 0.6f, r * 1.1f}, 3, 7, colour::cloud);
  }
  // Flat undersides, as fair-weather clouds have.
  for (auto& v : b.Vertices()) v.position.y = std::max(v.position.y, -6.0f);
  const std::string names[] = {"CloudA", "CloudB", "CloudC"};
  return Single(names[variant], b);
}

Model RockVariant(bool flat) {
  MeshBuilder b;
  if (flat) {
    b.Sphere({0, 0.2f, 0}, {2.2f, 0.7f, 1.6f}, 3, 6, colour::rock);
    // As the choice depends on position alone, coinciding corners move together and the facets
    // stay joined.
    for (auto& v : b.Vertices())
      if (v.position.z > 0.4f) v.position.y *= 0.6f;
  } else {
    b.Sphere({0, 1.4f, 0}, {1.1f, 2.2f, 1.0f}, 3, 5, colour::rock);
    for (auto& v : b.Vertices())
      if (v.position.x < -0.2f) v.position.y *= 0.8f;
  }
  return Single(flat ? "RockFlat" : "RockTall", b);
}

Model Birch(bool low) {
  MeshBuilder b;
  // The trunk's top at 4.5 m is well inside either crown, so it needs no caps. The crowns end at
  // 8.3 m in the far mesh and 8.5 in the near one.
  b.Cylinder({0, 0, 0}, 4.5f, 0.2f, 0.14f, low ? 3 : 5, colour::birchBark, false);
  if (low) {
    b.Sphere({0, 5.5f, 0}, {1.5f, 2.8f, 1.5f}, 3, 5, colour::birchLeaf);
  } else {
    b.Sphere({0, 5.6f, 0}, {1.6f, 2.9f, 1.6f}, 4, 6, colour::birchLeaf);
    b.Sphere({0.5f, 4.2f, -0.4f}, {1.0f, 1.3f, 1.0f}, 3, 5, colour::birchLeaf);
  }
  return Single(low ? "BirchTreeLow" : "BirchTree", b);
}

// A broad-leaved tree whose far mesh is still a round crown (a few more triangles than a diamond, which reads
// as a crystal from the air).
Model Oak(bool low) {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, 2.6f, 0.34f, 0.24f, low ? 3 : 5, colour::bark, false);
  if (low) {
    // A single sphere stands in for the three below, ending at 6.1 m against 6.3.
    b.Sphere({0, 4.0f, 0}, {2.5f, 2.1f, 2.5f}, 3, 5, colour::oakLeaf);
  } else {
    b.Sphere({0, 4.1f, 0}, {2.6f, 2.2f, 2.6f}, 4, 7, colour::oakLeaf);
    b.Sphere({1.0f, 3.3f, 0.7f}, {1.4f, 1.2f, 1.4f}, 3, 5, colour::oakLeaf);
    b.Sphere({-0.9f, 3.5f, -0.6f}, {1.3f, 1.1f, 1.3f}, 3, 5, colour::oakLeaf);
  }
  return Single(low ? "OakTreeLow" : "OakTree", b);
}

Model Palm(bool low) {
  MeshBuilder b;
  // A leaning trunk of a few pieces, then fronds hanging from the crown.
  const int pieces = low ? 2 : 4;
  vec3 at{0, 0, 0};
  for (int i = 0; i < pieces; ++i) {
    const float h = 7.0f / float(pieces);
    // Each piece is 0.1 m longer than its step, which hides the joint where the next one is
    // shifted sideways. Radii carry on: a piece's top of 0.26 is the next one's bottom, 0.3 -
    // 0.04.
    b.Cylinder(at, h + 0.1f, 0.3f - 0.04f * float(i), 0.26f - 0.04f * float(i), low ? 3 : 5, colour::palmTrunk, false);
    // The sideways step grows with i, so the trunk curves. In the near mesh the steps of 0.125,
    // 0.25, 0.375 and 0.5 add up to 1.25 m; both meshes rise 7 m. `at` ends as the crown's centre,
    // which the fronds use.
    at += vec3(0.25f * float(i + 1) / float(pieces) * 2, h, 0);
  }
  const int fronds = low ? 4 : 7;
  for (int i = 0; i < fronds; ++i) {
    const float a = glm::two_pi<float>() * float(i) / float(fronds);
    const vec3 out{std::sin(a) * 3.6f, -1.4f, std::cos(a) * 3.6f};
    const vec3 side = glm::normalize(vec3(std::cos(a), 0, -std::sin(a))) * 0.7f;
    // Halfway out the frond is raised to 0.2 m above the crown (-0.7 + 0.9), then falls to -1.4 at
    // the tip, which gives the arch.
    const vec3 mid = at + out * 0.5f + vec3(0, 0.9f, 0);
    // Inner and outer halves, each with both windings so that fronds show from above and below.
    b.Triangle(at, mid + side, mid - side, colour::palmLeaf);
    b.Triangle(at, mid - side, mid + side, colour::palmLeaf);
    b.Triangle(mid + side, at + out, mid - side, colour::palmLeaf);
    b.Triangle(mid - side, at + out, mid + side, colour::palmLeaf);
  }
  return Single(low ? "PalmTreeLow" : "PalmTree", b);
}

// Distant meshes: a squat crown on a trunk, a little larger than the far mesh's (fewer sides cover less), and for
// the palm a thin trunk under its flat crown, which is what shows of a palm from afar.
Model BirchDistant() {
  MeshBuilder b;
  // The top is at 5.5 + 3.0 = 8.5 m, as in the near birch. DistantCrown needs the builder empty,
  // so anything extra would have to be added after it.
  DistantCrown(b, 5.5f, 2.2f, 3.0f, 2.4f, colour::birchLeaf, colour::birchBark);
  return Single("BirchTreeDistant", b);
}

Model OakDistant() {
  MeshBuilder b;
  // The trunk ends at 4.1 - 1.8 + 0.3 = 2.6 m, the height it has in the nearer oaks.
  DistantCrown(b, 4.1f, 3.5f, 2.3f, 1.8f, colour::oakLeaf, colour::bark);
  return Single("OakTreeDistant", b);
}

Model PalmDistant() {
  MeshBuilder b;
  // DistantCrown isn't used because its trunk is upright and centred. This cone leans to x = 0.5,
  // and its tip at 7.3 m is hidden in the crown, which spans 6.2 to 7.8.
  ThreeSidedCone(b, 0, 0.35f, {0.5f, 7.3f, 0}, colour::palmTrunk);  // the trunk
  b.Sphere({0.5f, 7.0f, 0}, {3.0f, 0.8f, 3.0f}, 2, 3, colour::palmLeaf);
  return Single("PalmTreeDistant", b);
}

}  // namespace

// The suffixes _low and _distant mark the far and most distant meshes of a model. house_low and
// tower_low belong to house.glb and tower.glb, which BuildAllModels makes, so their sizes must be
// kept in step across the two lists.
std::vector<NamedModel> BuildWorldModels() {
  return {{"house_low.glb", HouseLow()},
          {"shop.glb", Shop(false)},
          {"shop_low.glb", Shop(true)},
          {"apartment.glb", Apartment(false)},
          {"apartment_low.glb", Apartment(true)},
          {"tower_low.glb", TowerLow()},
          {"church.glb", Church()},
          {"warehouse.glb", Warehouse()},
          {"hospital.glb", Hospital()},
          {"barn.glb", Barn()},
          {"silo.glb", Silo()},
          {"control_tower.glb", ControlTower()},
          {"lighthouse.glb", Lighthouse()},
          {"fuel_tank.glb", FuelTank()},
          {"runway.glb", Runway()},
          {"block.glb", UnitBlock()},
          {"pier.glb", Pier()},
          {"boat_fishing.glb", FishingBoat()},
          {"boat_sail.glb", SailBoat()},
          {"field.glb", Field()},
          {"bridge.glb", Bridge()},
          {"pylon.glb", Pylon()},
          {"fountain.glb", Fountain()},
          {"cloud_a.glb", Cloud(0)},
          {"cloud_b.glb", Cloud(1)},
          {"cloud_c.glb", Cloud(2)},
          {"rock_flat.glb", RockVariant(true)},
          {"rock_tall.glb", RockVariant(false)},
          {"tree_birch.glb", Birch(false)},
          {"tree_birch_low.glb", Birch(true)},
          {"tree_oak.glb", Oak(false)},
          {"tree_oak_low.glb", Oak(true)},
          {"tree_palm.glb", Palm(false)},
          {"tree_palm_low.glb", Palm(true)},
          {"tree_birch_distant.glb", BirchDistant()},
          {"tree_oak_distant.glb", OakDistant()},
          {"tree_palm_distant.glb", PalmDistant()}};
}

}  // namespace sky::meshes
