// Scroll maths shared by ScrollView, ScrollBar and the game's carousels and page swipers: normalised positions
// of evenly spaced snap points, the nearest one, page turns from a drag, and frame-rate-free easing.
#pragma once

namespace sky {

// Position (0..1) of snap point `index` of `count` evenly spaced ones; a single point sits at 0.
float SnapPoint(int index, int count);

// The snap point nearest `position` (halfway rounds up to the later point); 0 when count < 2.
int NearestSnapIndex(float position, int count);

// Page change asked for by a horizontal drag of `dx` pixels: +1 (next page, finger moved left), -1 (previous
// page, finger moved right), or 0 when |dx| does not pass `threshold`.
int PageTurnFromDrag(float dx, float threshold);

// Moves `value` towards `target` so that after `seconds` a fraction exp(-rate * seconds) of the distance is
// left, the same path at any frame rate; lands exactly on the target once within `epsilon`.
float EaseTowards(float value, float target, float rate, float seconds, float epsilon = 1e-4f);

// Content offset for a normalised scroll position and back; content no larger than the viewport has 0 travel.
float ContentOffsetFor(float normalized, float contentSize, float viewportSize);
float NormalizedFromOffset(float offset, float contentSize, float viewportSize);

// A slider's normalised value from a pointer coordinate along its track.
float NormalizedAlongTrack(float coordinate, float trackMin, float trackLength);

// Snaps a value in [min, max] to whole numbers or to `steps` evenly spaced steps (steps < 2: no steps).
float QuantizeValue(float value, float min, float max, bool wholeNumbers, int steps);

}  // namespace sky
