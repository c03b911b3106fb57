// skyhook-icons: draws the game's icons, buttons, frames and backgrounds as SVG in one house style and
// rasterises them to PNG with rsvg-convert, then writes the sprite sheet description the UI loads.
// Run from the repository root: skyhook-icons --out content/sprites
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. Run hands it to the child, so rsvg-convert sees
// the same environment as this tool.
extern char** environ;

namespace {

// The house style: every sprite draws from this palette, with one outline weight and one corner radius (on a
// 128-unit grid; larger sprites scale them).
namespace style {
// Ink and InkLine both take their outline from here, so one change reaches all the shapes painted
// through them.
constexpr const char* kOutline = "#1E2A3A";
constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kGold = "#FFC83D";
constexpr const char* kGoldLight = "#FFE58A";
constexpr const char* kGoldDark = "#E0971A";
constexpr const char* kRed = "#E8483B";
constexpr const char* kRedDark = "#B8302A";
constexpr const char* kGreen = "#3FBF4F";
constexpr const char* kGreenLight = "#7EDC6A";
constexpr const char* kGreenDark = "#2A8C3A";
constexpr const char* kBlue = "#2D8CFF";
constexpr const char* kBlueLight = "#74B6FF";
constexpr const char* kBlueDark = "#1C5FB8";
constexpr const char* kGrey = "#A7B1BC";
constexpr const char* kGreyLight = "#C9D3DE";
constexpr const char* kGreyDark = "#6B7785";
constexpr const char* kPanel = "#F4F7FB";
constexpr const char* kNavy = "#22324A";
constexpr const char* kSkyTop = "#5DB8F5";
constexpr const char* kSkyLow = "#CDEEFF";
constexpr double kOutlineWidth = 6.0;  // visible outline, drawn as a doubled stroke under the fill
// Smaller parts derive their corners from it, for example the lock's body with 24 * 0.6 = 14.4 and
// a frame's inner line with 24 - 8 = 16.
constexpr double kRadius = 24.0;
}  // namespace style

// One picture to be drawn. The name serves as the file name of the SVG and PNG and as the key in
// the sheet, so two sprites with one name would overwrite each other.
struct Sprite {
  // Without further arguments a sprite is a 128-unit square that is not nine-sliced.
  explicit Sprite(std::string n, int w = 128, int h = 128, std::array<int, 4> b = {0, 0, 0, 0})
      : name(std::move(n)), width(w), height(h), border(b) {}
  std::string name;
  int width, height;
  std::array<int, 4> border;  // nine-slice insets in pixels: left, bottom, right, top
  std::string svg;            // body inside the <svg> element, in sprite pixel units
};

// Prints four fixed decimals and trims them: 12.5 goes through "12.5000" to "12.5", and 64 through
// "64.0000" to "64". Fixed notation also keeps exponents out of the path data.
std::string Num(double v) {
  std::ostringstream s;
  s.precision(4);
  s << std::fixed << v;
  std::string t = s.str();
  while (!t.empty() && t.back() == '0') t.pop_back();
  // A whole number has lost all its decimals by now and still ends in the point. That point also
  // stopped the loop above from eating the zeros of a number such as 120.
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t;
}

// Fill with the house outline beneath it.
std::string Ink(const std::string& fill) {
  // A stroke lies half inside its edge, and paint-order puts the fill over that inner half. The
  // width is therefore doubled: 12 units are stroked and 6 remain visible outside the shape.
  return "fill=\"" + fill + "\" stroke=\"" + style::kOutline + "\" stroke-width=\"" + Num(style::kOutlineWidth * 2) +
         "\" stroke-linejoin=\"round\" stroke-linecap=\"round\" paint-order=\"stroke\"";
}
// For details laid inside an inked shape, where a second outline would be in the way.
std::string Flat(const std::string& fill) { return "fill=\"" + fill + "\""; }

std::string RoundRect(double x, double y, double w, double h, double r, const std::string& paint) {
  // `x` and `y` are the top left corner. Only rx is written, because SVG uses it for ry too when
  // that is absent.
  return "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) + "\" rx=\"" + Num(r) +
         "\" " + paint + "/>";
}
std::string Circle(double cx, double cy, double r, const std::string& paint) {
  return "<circle cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(r) + "\" " + paint + "/>";
}
std::string Path(const std::string& d, const std::string& paint) { return "<path d=\"" + d + "\" " + paint + "/>"; }
std::string Line(const std::string& d, const std::string& color, double width) {
  // The fill is switched off explicitly, since SVG would otherwise fill the area an open path
  // encloses with black.
  return "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + color + "\" stroke-width=\"" + Num(width) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
}
// A stroke line with the house outline around it.
std::string InkLine(const std::string& d, const std::string& color, double width) {
  // Two strokes on the same path, the wider one first. A width of 10 gets a 22-unit outline below
  // it, which shows 6 units on each side, the same as Ink.
  return Line(d, style::kOutline, width + style::kOutlineWidth * 2) + Line(d, color, width);
}

// Walks ten corners 36 degrees apart, switching between the two radii, and starts at -90 degrees,
// which is straight up because y grows downwards in SVG.
std::string StarPath(double cx, double cy, double outer, double inner) {
  std::string d;
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double r = (i % 2 == 0) ? outer : inner;
    d += (i == 0 ? "M" : "L") + Num(cx + r * std::cos(a)) + " " + Num(cy + r * std::sin(a)) + " ";
  }
  return d + "Z";
}

// ---- icons (128 x 128) ----

Sprite Coin() {
  Sprite s("coin");
  // Shapes are painted in the order they are joined. The light disc sits 4 units higher than the
  // dark one and is 2 smaller, so a dark crescent up to 6 units deep stays visible at the bottom,
  // like a raised rim.
  s.svg = Circle(64, 64, 52, Ink(style::kGold)) + Circle(64, 64, 38, Flat(style::kGoldDark)) +
          Circle(64, 60, 36, Flat(style::kGold)) +
          // an embossed H for the game's coin
          Path("M48 40 h10 v18 h12 v-18 h10 v48 h-10 v-20 h-12 v20 h-10 Z", Flat(style::kGoldDark)) +
          Path("M30 48 A36 36 0 0 1 52 26", "fill=\"none\" stroke=\"" + std::string(style::kGoldLight) +
                                              "\" stroke-width=\"6\" stroke-linecap=\"round\"");
  return s;
}

Sprite Gold() {
  Sprite s("gold");
  // Draws one bar in a box 56 wide and 26 high with its top left corner at (x, y). The two lower
  // bars meet at 8 + 56 = 64, and the third, starting at 36, is centred over that joint.
  const auto ingot = [](double x, double y) {
    return Path("M" + Num(x + 10) + " " + Num(y) + " h36 l10 26 h-56 Z", Ink(style::kGold)) +
           Path("M" + Num(x + 14) + " " + Num(y + 5) + " h28 l4 10 h-36 Z", Flat(style::kGoldLight));
  };
  s.svg = ingot(8, 74) + ingot(64, 74) + ingot(36, 40) + Circle(100, 28, 6, Flat(style::kWhite)) +
          Path("M100 14 v28 M86 28 h28", "stroke=\"#FFFFFF\" stroke-width=\"4\" stroke-linecap=\"round\"");
  return s;
}

Sprite FuelCan() {
  Sprite s("fuel");
  s.svg = Path("M30 34 L50 18 H94 Q104 18 104 28 V106 Q104 114 96 114 H38 Q30 114 30 106 Z", Ink(style::kRed)) +
          RoundRect(54, 8, 30, 14, 7, Ink(style::kRedDark)) +  // handle
          Path("M30 34 L14 24 L8 32 L26 46", Ink(style::kGreyDark)) +  // spout
          Line("M48 50 L86 96 M86 50 L48 96", style::kRedDark, 10) +
          Line("M92 30 V100", "#F27A6F", 6);
  return s;
}

// The full and the empty star share this geometry and differ in colour alone, so one can replace
// the other without a shift.
Sprite Star(const std::string& name, const char* fill, const char* light) {
  Sprite s(name);
  s.svg = Path(StarPath(64, 68, 56, 24), Ink(fill)) + Path(StarPath(64, 64, 30, 13), Flat(light));
  return s;
}

Sprite Lock() {
  Sprite s("lock");
  // The shackle comes first so that the body, which starts at y 54, covers the ends of its legs at
  // y 58.
  s.svg = InkLine("M40 58 V42 A24 24 0 0 1 88 42 V58", style::kGrey, 12) +
          RoundRect(22, 54, 84, 64, style::kRadius * 0.6, Ink(style::kGold)) +
          RoundRect(30, 60, 68, 10, 5, Flat(style::kGoldLight)) + Circle(64, 84, 9, Flat(style::kOutline)) +
          RoundRect(60, 86, 8, 20, 4, Flat(style::kOutline));
  return s;
}

Sprite Spin() {
  Sprite s("spin");
  std::string wedges;
  const char* colors[] = {style::kRed, style::kGold, style::kBlue, style::kGreen};
  // Eight wedges of 45 degrees, starting at the top and going clockwise. Four colours repeat
  // twice, so no two neighbours match; another number of wedges would have to stay a multiple of
  // four to keep that where the circle closes.
  for (int i = 0; i < 8; ++i) {
    const double a0 = i * M_PI / 4 - M_PI / 2, a1 = a0 + M_PI / 4;
    wedges += Path("M64 66 L" + Num(64 + 48 * std::cos(a0)) + " " + Num(66 + 48 * std::sin(a0)) + " A48 48 0 0 1 " +
                       Num(64 + 48 * std::cos(a1)) + " " + Num(66 + 48 * std::sin(a1)) + " Z",
                   Flat(colors[i % 4]));
  }
  // The white disc is 4 units larger than the wedges and frames them; the hub is painted after the
  // wedges to cover the point where they meet.
  s.svg = Circle(64, 66, 52, Ink(style::kWhite)) + wedges + Circle(64, 66, 10, Ink(style::kWhite)) +
          Path("M54 6 H74 L64 24 Z", Ink(style::kRed));
  return s;
}

// White glyph icons for the HUD buttons, drawn on their own so any button sprite can carry them.
Sprite Pause() {
  Sprite s("pause");
  s.svg = RoundRect(30, 22, 24, 84, 8, Ink(style::kWhite)) + RoundRect(74, 22, 24, 84, 8, Ink(style::kWhite));
  return s;
}

Sprite Home() {
  Sprite s("home");
  s.svg = RoundRect(84, 18, 16, 36, 4, Ink(style::kWhite)) +  // chimney behind the roof
          Path("M64 14 L118 62 H102 V112 H76 V82 H52 V112 H26 V62 H10 Z", Ink(style::kWhite));
  return s;
}

Sprite Restart() {
  Sprite s("restart");
  // A clockwise arc of 290 degrees with its arrowhead on the tangent at the open end.
  const double cx = 64, cy = 68, r = 36;
  // Angles grow clockwise here because y points down. Going from 20 degrees clockwise round to
  // -50, which is 310, covers the 290 degrees.
  const double a0 = 20 * M_PI / 180, a1 = -50 * M_PI / 180;
  const double px = cx + r * std::cos(a1), py = cy + r * std::sin(a1);
  // (tx, ty) is the direction of travel at the open end and (nx, ny) points outwards from the
  // centre; both have length 1, so the factors below are plain units.
  const double tx = -std::sin(a1), ty = std::cos(a1), nx = std::cos(a1), ny = std::sin(a1);
  // The arc's flags "1 1" choose the long way round, clockwise. The radius 36 is spelled out in
  // the text and must be changed together with `r`.
  const std::string arc = "M" + Num(cx + r * std::cos(a0)) + " " + Num(cy + r * std::sin(a0)) + " A36 36 0 1 1 " + Num(px) + " " + Num(py);
  // The tip lies 22 units ahead of the arc's end, and the two base corners lie 20 units to either
  // side and 4 units back, so the head overlaps the stroke.
  const std::string head = "M" + Num(px + tx * 22) + " " + Num(py + ty * 22) + " L" + Num(px + nx * 20 - tx * 4) + " " +
                           Num(py + ny * 20 - ty * 4) + " L" + Num(px - nx * 20 - tx * 4) + " " + Num(py - ny * 20 - ty * 4) + " Z";
  // The white arc is drawn once more at the end to hide the head's outline where the two join.
  s.svg = InkLine(arc, style::kWhite, 16) + Path(head, Ink(style::kWhite)) + Line(arc, style::kWhite, 16);
  return s;
}

Sprite Speaker(bool on) {
  Sprite s(on ? "sound_on" : "sound_off");
  // Both states share the same speaker body, so switching between them changes just the part at
  // its right.
  s.svg = Path("M14 48 H38 L68 20 V108 L38 80 H14 Z", Ink(style::kWhite));
  if (on) {
    s.svg += InkLine("M84 46 Q94 64 84 82", style::kWhite, 10) + InkLine("M98 32 Q116 64 98 96", style::kWhite, 10);
  } else {
    s.svg += InkLine("M82 46 L114 82 M114 46 L82 82", style::kRed, 12);
  }
  return s;
}

Sprite Camera() {
  Sprite s("camera");
  s.svg = Path("M40 30 H88 L96 42 H110 Q118 42 118 50 V102 Q118 110 110 110 H18 Q10 110 10 102 V50 Q10 42 18 42 H32 Z",
               Ink(style::kWhite)) +
          Circle(64, 74, 26, Ink(style::kBlue)) + Circle(64, 74, 12, Flat(style::kBlueLight)) +
          Circle(100, 56, 5, Flat(style::kOutline));
  return s;
}

// The camera button's dial: a ring with a pointer that turns to the camera in use (the camera pictogram sits
// still in its middle).
Sprite CameraKnob() {
  Sprite s("camera_knob");
  std::string ticks;
  // The same mark turned about the centre by 0, 120 and 240 degrees.
  for (int i = 0; i < 3; ++i)
    ticks += "<g transform=\"rotate(" + Num(i * 120) + " 64 64)\">" + Circle(64, 22, 4, Flat(style::kBlueLight)) + "</g>";
  // Two rings on one radius: the dark one is 22 wide and the white one 10, which leaves (22 - 10)
  // / 2 = 6 units of outline on each side.
  s.svg = Circle(64, 64, 46, "fill=\"none\" stroke=\"" + std::string(style::kOutline) + "\" stroke-width=\"22\"") +
          Circle(64, 64, 46, "fill=\"none\" stroke=\"" + std::string(style::kWhite) + "\" stroke-width=\"10\"") + ticks +
          Path("M64 2 L78 26 H50 Z", Ink(style::kGold));
  return s;
}

Sprite Arrow(bool up) {
  Sprite s(up ? "throttle_up" : "throttle_down");
  // The down arrow is the up arrow mirrored about the middle, y becoming 128 - y: 12 turns into
  // 116 and 70 into 58. A change to one has to be mirrored in the other.
  const std::string d = up ? "M64 12 L116 70 H84 V116 H44 V70 H12 Z" : "M64 116 L116 58 H84 V12 H44 V58 H12 Z";
  s.svg = Path(d, Ink(style::kWhite));
  return s;
}

// The tree blast's touch button: a burst, white like the climb and descend arrows, with a hot core.
Sprite Blast() {
  Sprite s("tree_blast");
  std::string d;
  for (int i = 0; i < 16; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 8;
    // Odd corners are the notches at radius 26; even ones are the spikes, alternately long and
    // short, so the radii run 56, 26, 46, 26 and repeat.
    const double r = (i % 2 == 0) ? ((i % 4 == 0) ? 56 : 46) : 26;
    d += (i == 0 ? "M" : "L") + Num(64 + r * std::cos(a)) + " " + Num(64 + r * std::sin(a)) + " ";
  }
  s.svg = Path(d + "Z", Ink(style::kWhite)) + Path(StarPath(64, 64, 22, 12), Flat(style::kGold)) +
          Circle(64, 64, 8, Flat(style::kRed));
  return s;
}

Sprite Engine(bool on) {
  Sprite s(on ? "engine_on" : "engine_off");
  // Colour is the sole difference between the two states; the power symbol on top stays the same.
  const char* fill = on ? style::kGreen : style::kGrey;
  const char* light = on ? style::kGreenLight : style::kGreyLight;
  s.svg = Circle(64, 64, 56, Ink(fill)) + Path("M24 52 A42 42 0 0 1 104 52", "fill=\"none\" stroke=\"" + std::string(light) +
                                                                               "\" stroke-width=\"8\" stroke-linecap=\"round\"") +
          InkLine("M44 42 A30 30 0 1 0 84 42", style::kWhite, 10) + InkLine("M64 26 V62", style::kWhite, 10);
  return s;
}

Sprite JoystickBase() {
  Sprite s("joystick_base", 256, 256);
  std::string chevrons;
  // One chevron is drawn at the top and turned about (128, 128) in quarter turns, so the four
  // cannot drift apart when its shape is edited.
  for (int i = 0; i < 4; ++i) {
    chevrons += "<g transform=\"rotate(" + Num(i * 90) + " 128 128)\">" +
                Line("M108 40 L128 22 L148 40", "#FFFFFF", 10) + "</g>";
  }
  // The disc is filled at 35% opacity, so what lies behind the joystick stays visible through it.
  s.svg = Circle(128, 128, 116, "fill=\"" + std::string(style::kOutline) + "\" fill-opacity=\"0.35\" stroke=\"#FFFFFF\" stroke-opacity=\"0.85\" stroke-width=\"" +
                                    Num(style::kOutlineWidth * 2) + "\"") +
          Circle(128, 128, 70, "fill=\"none\" stroke=\"#FFFFFF\" stroke-opacity=\"0.3\" stroke-width=\"6\"") + chevrons;
  return s;
}

Sprite JoystickKnob() {
  Sprite s("joystick_knob");
  s.svg = Circle(64, 64, 50, Ink(style::kWhite)) + Circle(64, 64, 34, Flat(style::kGreyLight)) +
          Circle(64, 60, 30, Flat(style::kWhite));
  return s;
}

Sprite Check() {
  Sprite s("check");
  s.svg = InkLine("M22 66 L52 96 L108 34", style::kGreen, 18);
  return s;
}

Sprite Close() {
  Sprite s("close");
  s.svg = Circle(64, 64, 54, Ink(style::kRed)) + InkLine("M44 44 L84 84 M84 44 L44 84", style::kWhite, 12);
  return s;
}

// Solid white for bars, fills and flat panels (tinted by the image colour); a nine-slice round for pills.
// Menu glyphs: page arrows (the left one is this one mirrored by its widget), settings and video.
Sprite NextArrow() {
  Sprite s("arrow_next");
  s.svg = InkLine("M46 24 L88 64 L46 104", style::kWhite, 22) + Line("M46 24 L88 64 L46 104", style::kWhite, 22);
  return s;
}

Sprite Settings() {
  Sprite s("settings");
  std::string teeth;
  // Teeth 45 degrees apart, painted before the disc: they reach in to y 36 and the disc starts at
  // y 26, which hides their inner ends and outlines.
  for (int i = 0; i < 8; ++i)
    teeth += "<g transform=\"rotate(" + Num(i * 45) + " 64 64)\">" + RoundRect(54, 8, 20, 28, 5, Ink(style::kWhite)) + "</g>";
  s.svg = teeth + Circle(64, 64, 38, Ink(style::kWhite)) + Circle(64, 64, 15, Ink(style::kGreyLight));
  return s;
}

Sprite Video() {
  Sprite s("video");
  s.svg = RoundRect(10, 26, 108, 76, 16, Ink(style::kRed)) + Path("M52 44 L86 64 L52 84 Z", Ink(style::kWhite));
  return s;
}

// The keyboard focus: a bright rounded ring, nine-sliced around any widget.
Sprite FocusRing() {
  // The corner curves end 8 + 30 = 38 units in, inside the 40-unit insets, so stretching does not
  // distort them. The middle has no fill, leaving the focused widget visible.
  Sprite s("focus_ring", 128, 128, {40, 40, 40, 40});
  s.svg = RoundRect(8, 8, 112, 112, 30, "fill=\"none\" stroke=\"" + std::string(style::kGold) + "\" stroke-width=\"10\"") +
          RoundRect(8, 8, 112, 112, 30, "fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"3\"");
  return s;
}

Sprite White() {
  Sprite s("white", 8, 8);
  // The square fills the picture to its edges without an outline, so it can be stretched to any
  // size and stays plain.
  s.svg = "<rect width=\"8\" height=\"8\" fill=\"#FFFFFF\"/>";
  return s;
}

Sprite RoundWhite() {
  // The insets equal the corner radius of 24, so each corner lies wholly in its own slice; a
  // larger kRadius would need larger insets here.
  Sprite s("round_white", 64, 64, {24, 24, 24, 24});
  s.svg = RoundRect(0, 0, 64, 64, style::kRadius, Flat(style::kWhite));
  return s;
}

// ---- nine-slice buttons and frames ----

Sprite Button(const std::string& name, const char* face, const char* light, const char* lip, bool pressed) {
  Sprite s(name, 128, 128, {40, 40, 40, 40});
  // A pressed face starts 8 units lower and its lip is 8 units shorter. The face keeps its height,
  // 110 - 6 = 104 against 118 - 14 = 104, and the lower edge stays at 122, so the button seems to
  // sink instead of changing size.
  const double top = pressed ? 14 : 6;
  const double lipH = pressed ? 4 : 12;
  s.svg = RoundRect(6, top, 116, 122 - top, style::kRadius, Ink(lip)) +  // the lip shows below the face
          RoundRect(6, top, 116, 122 - top - lipH, style::kRadius, Flat(face)) +
          RoundRect(16, top + 8, 96, 22, 11, "fill=\"" + std::string(light) + "\" fill-opacity=\"0.7\"");
  return s;
}

Sprite Frame(const std::string& name, const char* fill, const char* inner, double opacity) {
  Sprite s(name, 128, 128, {44, 44, 44, 44});
  // The opacity is added to the fill alone, so a translucent frame still has a solid outline.
  s.svg = RoundRect(6, 6, 116, 116, style::kRadius, Ink(fill) + " fill-opacity=\"" + Num(opacity) + "\"") +
          RoundRect(16, 16, 96, 96, style::kRadius - 8,
                    "fill=\"none\" stroke=\"" + std::string(inner) + "\" stroke-width=\"4\" stroke-opacity=\"0.6\"");
  return s;
}

Sprite Card() {
  // With 44-unit insets just the middle 40 units stretch, which keeps the rounded corners and
  // their outline in shape.
  Sprite s("card", 128, 128, {44, 44, 44, 44});
  s.svg = RoundRect(6, 6, 116, 116, style::kRadius, Ink(style::kBlue)) +
          RoundRect(14, 14, 100, 40, style::kRadius - 10, "fill=\"" + std::string(style::kBlueLight) + "\" fill-opacity=\"0.6\"");
  return s;
}

// ---- backgrounds (16:9) ----

Sprite MenuBackground() {
  Sprite s("bg_menu", 1024, 576);
  // The leading std::string is needed because two character pointers cannot be joined with +. The
  // gradient's id has to be unique within this picture alone, as each sprite becomes a document of
  // its own.
  s.svg = std::string("<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"") +
          style::kSkyTop + "\"/><stop offset=\"1\" stop-color=\"" + style::kSkyLow + "\"/></linearGradient></defs>" +
          "<rect width=\"1024\" height=\"576\" fill=\"url(#sky)\"/>" +
          // low-poly hills, far to near
          Path("M0 380 L120 300 L260 360 L400 280 L560 350 L700 270 L860 340 L1024 290 V576 H0 Z", Flat("#8FD18A")) +
          Path("M0 430 L160 360 L330 420 L480 350 L640 430 L820 360 L1024 420 V576 H0 Z", Flat(style::kGreenLight)) +
          Path("M0 500 L200 440 L420 500 L620 450 L840 510 L1024 460 V576 H0 Z", Flat(style::kGreen)) +
          Path("M160 360 L330 420 L240 430 Z M700 270 L860 340 L760 330 Z", Flat("#6FBF6A")) +
          // clouds
          Circle(180, 110, 34, Flat(style::kWhite)) + Circle(220, 96, 44, Flat(style::kWhite)) +
          Circle(266, 114, 30, Flat(style::kWhite)) + Circle(760, 150, 28, Flat(style::kWhite)) +
          Circle(796, 136, 38, Flat(style::kWhite)) + Circle(834, 154, 24, Flat(style::kWhite)) +
          // a landing pad on the near hill
          "<ellipse cx=\"620\" cy=\"468\" rx=\"70\" ry=\"14\" fill=\"" + style::kGreyDark + "\"/>" +
          "<ellipse cx=\"620\" cy=\"466\" rx=\"56\" ry=\"10\" fill=\"" + style::kGold + "\"/>";
  return s;
}

Sprite HangarBackground() {
  Sprite s("bg_hangar", 1024, 576);
  std::string beams;
  // Nine beams start every 128 pixels along the top edge, from 0 to 1024, and run together at
  // (512, 300), which gives the wall its depth. A wider picture would need more of them.
  for (int i = 0; i <= 8; ++i) beams += Line("M" + Num(i * 128) + " 0 L512 300", "#2E4260", 8);
  s.svg = std::string("<defs><linearGradient id=\"wall\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"") +
          style::kNavy + "\"/><stop offset=\"1\" stop-color=\"#3A5276\"/></linearGradient></defs>" +
          "<rect width=\"1024\" height=\"576\" fill=\"url(#wall)\"/>" + beams +
          Path("M0 400 L1024 400 V576 H0 Z", Flat("#4A5F7E")) +
          "<ellipse cx=\"512\" cy=\"470\" rx=\"300\" ry=\"50\" fill=\"" + style::kGreyDark + "\"/>" +
          "<ellipse cx=\"512\" cy=\"466\" rx=\"270\" ry=\"40\" fill=\"" + style::kGrey + "\"/>" +
          Line("M300 466 H724", style::kGold, 6);
  return s;
}

// ---- the game's logo, splash, loading art and desktop icon ----

// The wordmark's letters as strokes on a 70 x 100 cell (drawn, not set in a font, so every machine draws the
// same picture).
std::string Glyph(char c) {
  // A letter without a case yields an empty path and so leaves a gap in the word. The five here
  // cover "SKYHOOK"; other text needs its own strokes, kept inside the cell with room for the
  // thick outline.
  switch (c) {
    case 'S': return "M60 16 H26 Q8 16 8 33 Q8 50 26 50 H44 Q62 50 62 67 Q62 84 44 84 H8";
    case 'K': return "M12 12 V88 M60 12 L14 56 M30 42 L62 88";
    case 'Y': return "M8 12 L35 50 L62 12 M35 50 V88";
    case 'H': return "M10 12 V88 M60 12 V88 M10 50 H60";
    case 'O': return "M35 12 Q62 12 62 50 Q62 88 35 88 Q8 88 8 50 Q8 12 35 12 Z";
    default: return "";
  }
}

// "SKYHOOK" with a rotor over it and the hook hanging from its middle, `scale` times the cell size, its top
// left corner at (x, y).
std::string Wordmark(double x, double y, double scale) {
  const std::string word = "SKYHOOK";
  const double advance = 90;
  // The last letter takes its 70-unit cell and no gap after it: 90 * 6 + 70 = 610 units for the
  // seven letters.
  const double width = advance * double(word.size() - 1) + 70;
  std::string letters;
  // All the outlines go down before any gold. In a single pass, the 38-unit outline of one letter
  // could cover part of the face of the letter before it.
  for (size_t i = 0; i < word.size(); ++i) {
    const std::string d = Glyph(word[i]);
    const std::string at = "translate(" + Num(double(i) * advance) + " 0)";
    letters += "<g transform=\"" + at + "\">" + Line(d, style::kOutline, 38) + "</g>";
  }
  // The second pass lays a 22-unit gold stroke over the 38-unit outline, leaving 8 on each side,
  // and a thin light line along its middle.
  for (size_t i = 0; i < word.size(); ++i) {
    const std::string at = "translate(" + Num(double(i) * advance) + " 0)";
    letters += "<g transform=\"" + at + "\">" + Line(Glyph(word[i]), style::kGold, 22) +
               Line(Glyph(word[i]), style::kGoldLight, 6) + "</g>";
  }
  // Rotor mast and hook both hang on this line, 305 units from the left, so they follow when the
  // word or its spacing changes.
  const double mid = width / 2;
  // The rotor: a hub on a mast over the word, two long blades.
  const std::string rotor = RoundRect(-20, -52, width + 40, 14, 7, Ink(style::kNavy)) +
                            RoundRect(mid - 16, -62, 32, 22, 8, Ink(style::kGrey)) +
                            Line("M" + Num(mid) + " -40 V4", style::kOutline, 10);
  // The hook under the word's middle: a line and a J.
  const std::string hook = Line("M" + Num(mid) + " 92 V128", style::kOutline, 6) +
                           InkLine("M" + Num(mid) + " 128 V146 Q" + Num(mid) + " 162 " + Num(mid - 14) + " 162 Q" +
                                       Num(mid - 26) + " 162 " + Num(mid - 26) + " 148",
                                   style::kRed, 8);
  // Scaling is applied before the shift, so the local origin lands exactly on (x, y) whatever the
  // scale. Rotor and hook extend above and below the letter cells, and the caller has to leave
  // room for them.
  return "<g transform=\"translate(" + Num(x) + " " + Num(y) + ") scale(" + Num(scale) + ")\">" + rotor + letters +
         hook + "</g>";
}

// A helicopter seen from the side (nose to the right), in one colour with the house outline, about 200 x 90
// units, its skids' middle at (0, 0).
std::string HeliSide(double x, double y, double scale, const char* body, const char* glass) {
  // Body parts are painted back to front, so the order of these lines decides what covers what.
  // The fin reaches 204 units to the left and the rotor 110 up: at (560, 200) with scale 0.8, that
  // is x 397 and y 112.
  const std::string shape =
      Path("M-70 -40 Q-70 -78 -20 -80 H30 Q78 -78 86 -40 Q88 -18 60 -16 H-40 Q-70 -16 -70 -40 Z", Ink(body)) +
      Path("M30 -76 Q70 -72 80 -44 H30 Z", Ink(glass)) +
      Path("M-66 -52 L-190 -60 L-190 -44 L-66 -30 Z", Ink(body)) +          // boom
      Path("M-190 -60 L-204 -104 L-186 -104 L-174 -58 Z", Ink(body)) +     // fin
      Circle(-192, -56, 14, "fill=\"none\" stroke=\"" + std::string(style::kOutline) + "\" stroke-width=\"5\"") +
      InkLine("M-50 0 H70 Q84 0 88 -10 M-30 0 L-20 -16 M44 0 L34 -16", style::kGreyDark, 5) +
      RoundRect(-14, -98, 28, 18, 6, Ink(style::kGreyDark)) + RoundRect(-150, -110, 300, 10, 5, Ink(style::kNavy));
  // The group scales the strokes as well, so the 6-unit outline shows as 3 at scale 0.5.
  return "<g transform=\"translate(" + Num(x) + " " + Num(y) + ") scale(" + Num(scale) + ")\">" + shape + "</g>";
}

std::string SkyGradient(const char* id, const char* top, const char* low) {
  // Defines the gradient without painting anything: the caller fills a shape with url(#id), using
  // the same id. It runs from top to bottom of whichever shape uses it.
  return std::string("<defs><linearGradient id=\"") + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" +
         top + "\"/><stop offset=\"1\" stop-color=\"" + low + "\"/></linearGradient></defs>";
}

std::string Cloud(double x, double y, double r) {
  // Three overlapping circles with a bar that levels their underside. It spans from x - r to x +
  // 3.3r, so a cloud at x 90 with r 26 reaches from 64 to about 176.
  return Circle(x, y, r, Flat(style::kWhite)) + Circle(x + r * 1.1, y - r * 0.4, r * 1.3, Flat(style::kWhite)) +
         Circle(x + r * 2.4, y, r * 0.9, Flat(style::kWhite)) +
         RoundRect(x - r * 0.2, y - r * 0.2, r * 3.2, r * 1.1, r * 0.55, Flat(style::kWhite));
}

Sprite Logo() {
  Sprite s("logo", 1024, 400);
  // The y of 130 leaves room for the rotor, which rises 62 units above the letters, or 84 pixels
  // at scale 1.35. The hook ends near y 130 + 162 * 1.35 = 349, inside the 400-pixel picture.
  s.svg = Wordmark(113, 130, 1.35);
  return s;
}

// The splash: a clear morning sky over the island's hills, the helicopter coming in with a crate on its line.
Sprite SplashBackground() {
  Sprite s("bg_splash", 1024, 576);
  // Painted from far to near. The line, the crate (740 to 780) and the helicopter all centre on x
  // 760 and have to move together; the helicopter comes last so that it covers the line's upper
  // end.
  s.svg = SkyGradient("sky", "#3E9BE8", style::kSkyLow) + "<rect width=\"1024\" height=\"576\" fill=\"url(#sky)\"/>" +
          Circle(800, 130, 56, "fill=\"#FFF4C2\" fill-opacity=\"0.9\"") + Cloud(90, 120, 26) + Cloud(640, 80, 20) +
          Path("M0 420 L140 330 L300 400 L470 320 L640 410 L800 330 L1024 400 V576 H0 Z", Flat("#8FD18A")) +
          Path("M0 480 L220 420 L460 470 L700 430 L1024 480 V576 H0 Z", Flat(style::kGreenLight)) +
          Path("M0 540 L300 500 L620 530 L1024 505 V576 H0 Z", Flat(style::kGreen)) +
          Line("M760 292 V360", style::kOutline, 3) + RoundRect(740, 358, 40, 32, 4, Ink("#C98B4A")) +
          HeliSide(760, 290, 0.6, style::kRed, style::kBlueLight);
  return s;
}

// Loading art: dusk over the sea, a pad on the shore, the helicopter side-on; the darker lower band (from 62.5%
// down) carries the hint and the progress bar.
Sprite LoadingBackground() {
  Sprite s("bg_loading", 1024, 576);
  // The dark band begins at y 360, which is 0.625 * 576, and is painted last so that it dims
  // everything below that height, whatever is added to the scene before it.
  s.svg = SkyGradient("dusk", "#23406E", "#F2A65A") + "<rect width=\"1024\" height=\"576\" fill=\"url(#dusk)\"/>" +
          Circle(300, 300, 70, "fill=\"#FFD27A\" fill-opacity=\"0.85\"") +
          Path("M0 330 L1024 330 V576 H0 Z", Flat("#2C5C8A")) +
          Path("M0 330 L1024 330 V344 H0 Z", Flat("#5B8FC0")) +
          Path("M560 330 L700 250 L820 300 L920 230 L1024 280 V330 Z", Flat("#3C5E4A")) +
          Path("M620 330 Q760 300 1024 310 V360 Q800 350 620 330 Z", Flat("#E9D29A")) +
          "<ellipse cx=\"820\" cy=\"336\" rx=\"90\" ry=\"12\" fill=\"" + std::string(style::kGreyDark) + "\"/>" +
          "<ellipse cx=\"820\" cy=\"334\" rx=\"76\" ry=\"9\" fill=\"" + std::string(style::kGold) + "\"/>" +
          HeliSide(560, 200, 0.8, style::kGold, style::kBlueLight) +
          "<rect y=\"360\" width=\"1024\" height=\"216\" fill=\"" + std::string(style::kNavy) + "\" fill-opacity=\"0.55\"/>";
  return s;
}

// The desktop icon: the helicopter with its hook over a sky disc.
Sprite AppIcon() {
  Sprite s("app_icon", 256, 256);
  // The ground's lower corners are rounded by hand to stay within the frame, since nothing clips
  // them. The line is drawn before the helicopter, which hides its upper end.
  s.svg = SkyGradient("icon", style::kSkyTop, style::kSkyLow) +
          RoundRect(8, 8, 240, 240, 48, "fill=\"url(#icon)\" stroke=\"" + std::string(style::kOutline) + "\" stroke-width=\"12\"") +
          Path("M14 196 L80 168 L150 190 L242 160 V200 Q242 242 200 242 H56 Q14 242 14 200 Z", Flat(style::kGreen)) +
          Line("M140 150 V196", style::kOutline, 4) + InkLine("M140 196 V206 Q140 214 132 214 Q126 214 126 208", style::kRed, 5) +
          HeliSide(150, 142, 0.5, style::kRed, style::kBlueLight);
  return s;
}

// ---- HUD gauge faces (256 x 256) ----

// A tick on a dial: from radius r0 to r1 at `degrees` clockwise from straight up.
std::string Tick(double degrees, double r0, double r1, const char* colour, double width) {
  // Sine for x and minus cosine for y put 0 at the top and turn clockwise: 0 degrees gives (128,
  // 128 - r) and 90 degrees gives (128 + r, 128).
  const double a = degrees * M_PI / 180;
  return Line("M" + Num(128 + r0 * std::sin(a)) + " " + Num(128 - r0 * std::cos(a)) + " L" + Num(128 + r1 * std::sin(a)) +
                  " " + Num(128 - r1 * std::cos(a)),
              colour, width);
}

// The background shared by both gauges; each adds its own ticks on top. No needle is part of the
// picture.
std::string DialFace() {
  return Circle(128, 128, 120, Ink(style::kNavy)) + Circle(128, 128, 104, Flat("#2B3D58")) +
         Path("M40 96 A96 96 0 0 1 216 96", "fill=\"none\" stroke=\"#3A5276\" stroke-width=\"10\" stroke-linecap=\"round\"");
}

// The speedometer: the needle sweeps 240 degrees, from lower left (0) over the top to lower right (full); the
// last quarter of the scale is marked hot.
Sprite SpeedGauge() {
  Sprite s("gauge_speed", 256, 256);
  std::string ticks;
  const double from = -120, to = 120;
  // The hot part begins at -120 + 240 * 0.75 = 60 degrees, which is also where the sixteenth tick
  // falls.
  const double hot = from + (to - from) * 0.75;
  // The arc from 60 to 120 degrees is drawn with the short-arc flag, which holds as long as the
  // hot part stays under 180 degrees.
  ticks += Path("M" + Num(128 + 96 * std::sin(hot * M_PI / 180)) + " " + Num(128 - 96 * std::cos(hot * M_PI / 180)) + " A96 96 0 0 1 " +
                    Num(128 + 96 * std::sin(to * M_PI / 180)) + " " + Num(128 - 96 * std::cos(to * M_PI / 180)),
                "fill=\"none\" stroke=\"" + std::string(style::kRed) + "\" stroke-width=\"12\"");
  // Both ends of the open scale get a tick, so 20 steps of 12 degrees need 21 ticks. Each fifth is
  // long: -120, -60, 0, 60 and 120 degrees.
  for (int i = 0; i <= 20; ++i) {
    const double d = from + (to - from) * i / 20.0;
    ticks += i % 5 == 0 ? Tick(d, 78, 102, style::kWhite, 7) : Tick(d, 90, 102, style::kGreyLight, 3);
  }
  s.svg = DialFace() + ticks;
  return s;
}

// The altimeter: its needle turns round and round as the helicopter climbs, so the dial is a full circle of ten.
Sprite AltitudeGauge() {
  Sprite s("gauge_alt", 256, 256);
  // Fifty ticks 7.2 degrees apart close the circle, and the loop stops before 50 because that tick
  // would fall on the first. Every fifth is long, 36 degrees apart, except number 25, which is the
  // bottom at 180 degrees.
  std::string ticks;
  // The bottom mark stays short: the reading sits above it.
  for (int i = 0; i < 50; ++i)
    ticks += i % 5 == 0 && i != 25 ? Tick(i * 7.2, 78, 102, style::kWhite, 7) : Tick(i * 7.2, 92, 102, style::kGreyLight, 3);
  // The gold mark goes last, over the white tick already drawn at the top, and is longer and wider
  // so that it covers it.
  s.svg = DialFace() + ticks + Tick(0, 70, 104, style::kGold, 9);
  return s;
}

// ---- panel art: chapter cards, wheel segments, ribbons ----

// A chapter's card: its own sky and ground colours and a scene picture, in a rounded frame.
Sprite ChapterCard(int chapter, const char* sky, const char* ground, const std::string& scene) {
  // The number becomes part of the sprite's name, so each chapter needs a different one.
  Sprite s("chapter_" + std::to_string(chapter), 256, 320);
  const std::string id = "c" + std::to_string(chapter);
  // Ground and scene are clipped to the rounded card, so a scene may draw past its edges. The
  // outline is stroked again after them, because they would otherwise cover its inner half; the
  // white plate at the bottom lies over everything.
  s.svg = "<defs><clipPath id=\"" + id + "\"><rect x=\"10\" y=\"10\" width=\"236\" height=\"300\" rx=\"24\"/></clipPath></defs>" +
          RoundRect(10, 10, 236, 300, 24, Ink(sky)) + "<g clip-path=\"url(#" + id + ")\">" +
          Path("M0 210 L80 170 L160 200 L256 160 V320 H0 Z", Flat(ground)) + scene + "</g>" +
          RoundRect(10, 10, 236, 300, 24, "fill=\"none\" stroke=\"" + std::string(style::kOutline) + "\" stroke-width=\"12\"") +
          RoundRect(30, 246, 196, 48, 16, Ink(style::kWhite));
  return s;
}

// One segment of the lucky wheel (an eighth), pointing up from the wheel's centre at the bottom middle.
Sprite WheelSegment(const std::string& name, const char* fill, const char* light) {
  Sprite s(name, 256, 256);
  // Half an eighth of a turn is 22.5 degrees. Eight copies turned by 45 degrees about (cx, cy)
  // close the wheel, so that point, not the picture's centre, is the one to rotate about.
  const double cx = 128, cy = 250, r = 240, half = M_PI / 8;
  // Gives the path text for the point at angle `a`, clockwise from straight up, and distance `rr`
  // from the tip.
  const auto at = [&](double a, double rr) {
    return Num(cx + rr * std::sin(a)) + " " + Num(cy - rr * std::cos(a));
  };
  s.svg = Path("M" + Num(cx) + " " + Num(cy) + " L" + at(-half, r) + " A" + Num(r) + " " + Num(r) + " 0 0 1 " + at(half, r) + " Z",
               Ink(fill)) +
          Path("M" + at(-half * 0.8, r * 0.9) + " A" + Num(r * 0.9) + " " + Num(r * 0.9) + " 0 0 1 " + at(half * 0.8, r * 0.9),
               "fill=\"none\" stroke=\"" + std::string(light) + "\" stroke-width=\"8\" stroke-linecap=\"round\"");
  return s;
}

Sprite WheelRim() {
  Sprite s("wheel_rim", 512, 512);
  std::string bulbs;
  // Sixteen bulbs 22.5 degrees apart in two alternating colours; the count has to stay even for
  // the alternation to hold where the ring closes.
  for (int i = 0; i < 16; ++i) {
    const double a = i * M_PI / 8;
    bulbs += Circle(256 + 236 * std::sin(a), 256 - 236 * std::cos(a), 9, Ink(i % 2 ? style::kWhite : style::kGoldLight));
  }
  // At radius 236 half of the 40-unit stroke reaches exactly to 256, the edge of the picture. The
  // gold stroke of 24 leaves 8 units of outline on each side, and the space between ring and hub
  // stays transparent.
  s.svg = Circle(256, 256, 236, "fill=\"none\" stroke=\"" + std::string(style::kOutline) + "\" stroke-width=\"40\"") +
          Circle(256, 256, 236, "fill=\"none\" stroke=\"" + std::string(style::kGold) + "\" stroke-width=\"24\"") + bulbs +
          Circle(256, 256, 40, Ink(style::kGold)) + Circle(256, 250, 22, Flat(style::kGoldLight));
  return s;
}

Sprite WheelPointer() {
  Sprite s("wheel_pointer", 128, 128);
  // The tip is at the bottom, at (64, 118), so the pointer points down.
  s.svg = Path("M64 118 L28 30 Q64 0 100 30 Z", Ink(style::kRed)) + Circle(64, 40, 12, Flat(style::kWhite));
  return s;
}

// A ribbon for panel titles (nine-sliced across its middle).
Sprite Ribbon() {
  // Left and right insets of 64 hold the tails, which end at x 52 and begin again at 204, so
  // widening the ribbon stretches its band alone. The tails are painted first and the band covers
  // their inner ends.
  Sprite s("ribbon", 256, 96, {64, 0, 64, 0});
  s.svg = Path("M6 30 H52 V84 H6 L24 57 Z", Ink(style::kRedDark)) + Path("M250 30 H204 V84 H250 L232 57 Z", Ink(style::kRedDark)) +
          RoundRect(34, 12, 188, 62, 12, Ink(style::kRed)) + RoundRect(44, 20, 168, 14, 7, "fill=\"#F27A6F\" fill-opacity=\"0.8\"");
  return s;
}

// The list decides what gets drawn: a sprite function that is not called here produces neither a
// PNG nor a sheet entry. Its order is the order of the sheet.
std::vector<Sprite> AllSprites() {
  return {Coin(), Gold(), FuelCan(), Star("star", style::kGold, style::kGoldLight),
          Star("star_empty", style::kGreyLight, style::kWhite), Lock(), Spin(), Pause(), Home(), Restart(),
          Speaker(true), Speaker(false), Camera(), CameraKnob(), Arrow(true), Arrow(false), Engine(true), Engine(false),
          JoystickBase(), JoystickKnob(), Check(), Close(), White(), RoundWhite(),
          Button("button_normal", style::kGreen, style::kGreenLight, style::kGreenDark, false),
          Button("button_pressed", style::kGreenDark, style::kGreen, style::kGreenDark, true),
          Button("button_disabled", style::kGrey, style::kGreyLight, style::kGreyDark, false),
          Button("button_blue", style::kBlue, style::kBlueLight, style::kBlueDark, false),
          Button("button_red", style::kRed, "#F27A6F", style::kRedDark, false),
          Frame("frame_panel", style::kPanel, style::kGrey, 1.0), Frame("frame_dark", style::kNavy, style::kBlueLight, 0.9),
          Card(), MenuBackground(), HangarBackground(),
          Logo(), SplashBackground(), LoadingBackground(), AppIcon(),
          ChapterCard(1, style::kSkyTop, style::kGreen,
                      Circle(190, 70, 26, Flat("#FFF4C2")) + HeliSide(120, 150, 0.45, style::kRed, style::kBlueLight)),
          ChapterCard(2, "#7FC7F0", "#E9D29A",
                      Path("M0 200 Q128 180 256 200 V320 H0 Z", Flat("#2C8AC8")) +
                          HeliSide(130, 140, 0.45, style::kGold, style::kBlueLight)),
          ChapterCard(3, "#F2A65A", "#3C5E4A",
                      Path("M40 200 L90 120 L140 200 Z M120 200 L180 100 L240 200 Z", Flat("#6B7785")) +
                          HeliSide(120, 120, 0.45, style::kBlue, style::kBlueLight)),
          WheelSegment("wheel_red", style::kRed, "#F27A6F"), WheelSegment("wheel_gold", style::kGold, style::kGoldLight),
          WheelSegment("wheel_blue", style::kBlue, style::kBlueLight), WheelSegment("wheel_green", style::kGreen, style::kGreenLight),
          WheelRim(), WheelPointer(), Ribbon(),
          SpeedGauge(), AltitudeGauge(),
          Button("button_yellow", style::kGold, style::kGoldLight, style::kGoldDark, false),
          Frame("frame_gold", style::kGoldLight, style::kGoldDark, 1.0),
          NextArrow(), Settings(), Video(), FocusRing(), Blast()};
}

std::string Document(const Sprite& s) {
  // The viewBox repeats the size, so one unit in a sprite's body is one pixel. The body goes in
  // unescaped and must already be valid SVG.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(s.width) + "\" height=\"" +
         std::to_string(s.height) + "\" viewBox=\"0 0 " + std::to_string(s.width) + " " + std::to_string(s.height) + "\">" +
         s.svg + "</svg>\n";
}

// Starts a program without a shell, so paths with spaces or quotes arrive unchanged, and waits for
// it. Returns its exit code, or -1 when it could not be started or waited for, or was ended by a
// signal.
int Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers refer to the strings in `args`, which outlive the call. The cast is there because
  // the C interface takes non-const pointers.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // The argument list has to end with a null pointer, as there is no count to go with it.
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The program is looked up in PATH. Depending on the system, a missing one shows here or as exit
  // code 127 of the child; the caller treats both as a failure.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  // Binary mode keeps the line ends as they are in the text, and an existing file is replaced.
  std::ofstream f(path, std::ios::binary);
  f << text;
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = "content/sprites";
  bool keepSvg = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An --out without a folder after it does not match here and ends in the usage message with
    // exit code 2, like any unknown option; --help shows the same text and gives 0.
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--keep-svg") {
      keepSvg = true;
    } else {
      std::cerr << "usage: skyhook-icons [--out DIR] [--keep-svg]\n"
                   "Draws the game's sprites into DIR (default content/sprites) with rsvg-convert.\n";
      return a == "--help" ? 0 : 2;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  // Kept SVGs go beside the sprites; otherwise they go to a temporary folder, which is removed at
  // the end of a successful run.
  const std::filesystem::path work = keepSvg ? out / "svg" : std::filesystem::temp_directory_path() / "skyhook-icons";
  std::filesystem::create_directories(work, ec);
  if (ec) {
    std::cerr << "skyhook-icons: cannot create " << work << ": " << ec.message() << "\n";
    return 1;
  }

  const std::vector<Sprite> sprites = AllSprites();
  // The JSON is put together by hand without escaping, so sprite names must not contain quotes or
  // backslashes.
  std::string sheet = "{\n  \"sprites\": [\n";
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    const auto svg = work / (s.name + ".svg");
    const auto png = out / (s.name + ".png");
    if (!WriteText(svg, Document(s))) {
      std::cerr << "skyhook-icons: cannot write " << svg << "\n";
      return 1;
    }
    // The size given to rsvg-convert is the one written to the sheet below, so picture and
    // description agree.
    const int rc = Run({"rsvg-convert", "-w", std::to_string(s.width), "-h", std::to_string(s.height), "-o", png.string(),
                        svg.string()});
    // The first failure ends the run before the sheet is written, so an earlier sprites.json stays
    // as it was.
    if (rc != 0) {
      std::cerr << "skyhook-icons: rsvg-convert failed on " << s.name << " (exit " << rc
                << "); is librsvg2-bin installed (scripts/setup)?\n";
      return 1;
    }
    std::cout << "[" << (i + 1) << "/" << sprites.size() << "] " << png.string() << "\n";
    // Each entry but the last ends in a comma. The thumbnails that may follow rely on the text
    // ending in a brace and a line break.
    sheet += "    {\"name\": \"" + s.name + "\", \"file\": \"" + s.name + ".png\", \"size\": [" + std::to_string(s.width) + ", " +
             std::to_string(s.height) + "], \"border\": [" + std::to_string(s.border[0]) + ", " + std::to_string(s.border[1]) +
             ", " + std::to_string(s.border[2]) + ", " + std::to_string(s.border[3]) + "]}" +
             (i + 1 < sprites.size() ? ",\n" : "\n");
  }
  // The hangar's helicopter thumbnails are drawn from the models by skyhook-thumbnails into the same folder;
  // the sheet lists the ones that are there.
  for (const char* thumb : {"heli01", "heli02", "heli03", "heli04", "heli05", "heli06"}) {
    // A missing thumbnail is reported and left out of the sheet, and the run still succeeds. The
    // lower-case names match the files skyhook-thumbnails writes.
    if (!std::filesystem::exists(out / (std::string(thumb) + ".png"))) {
      std::cerr << "skyhook-icons: no " << thumb << ".png in " << out.string() << " (run skyhook-thumbnails first)\n";
      continue;
    }
    // Puts the missing comma between the brace and the line break of the entry before, turning
    // "}\n" into "},\n". Doing it just before adding an entry keeps the list valid whichever
    // thumbnails are absent.
    if (sheet.back() == '\n' && sheet[sheet.size() - 2] == '}') sheet.insert(sheet.size() - 1, ",");
    // The size is not read from the file: it repeats the 256 pixels that skyhook-thumbnails draws
    // and has to change with it.
    sheet += "    {\"name\": \"" + std::string(thumb) + "\", \"file\": \"" + thumb + ".png\", \"size\": [256, 256], \"border\": [0, 0, 0, 0]}\n";
  }
  sheet += "  ]\n}\n";
  // Written after all the pictures, so a new sheet does not name a sprite that this run failed to
  // draw.
  if (!WriteText(out / "sprites.json", sheet)) {
    std::cerr << "skyhook-icons: cannot write sprites.json\n";
    return 1;
  }
  if (!keepSvg) std::filesystem::remove_all(work, ec);
  return 0;
}
