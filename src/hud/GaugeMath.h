// The sums behind the altimeter and speedometer read-outs and needles, apart from the widgets so the tables of
// figures can be checked directly. Used by AltitudeMeter and SpeedoMeter each frame.
#pragma once

#include <cmath>
#include <string>

namespace sky::gauge {

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4), whatever the FPU's mode.
inline double RoundHalfToEven(double v) {
  const double lower = std::floor(v);
  const double diff = v - lower;
  if (diff < 0.5) return lower;
  if (diff > 0.5) return lower + 1;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// A whole number as the read-outs print it ("-0" shows as "0").
inline std::string WholeNumber(double v) {
  const long long n = static_cast<long long>(RoundHalfToEven(v));
  return std::to_string(n);
}

// The altimeter's needle: turns by the change of height × speed × frame time, kept inside (-360, 360) with the
// remainder taking the sign of the dividend.
inline float AltimeterAngle(float angle, float current, float previous, float rotationSpeed, float dt) {
  return std::fmod(angle + (current - previous) * rotationSpeed * dt, 360.0f);
}

// The speedometer's needle between its stops. A gauge with no positive `maxSpeed` has no scale to read along,
// so it reads full scale instead of dividing by zero.
inline float SpeedNeedleAngle(float speed, float maxSpeed, float minAngle, float maxAngle) {
  float t = maxSpeed > 0 ? speed / maxSpeed : 1.0f;
  if (!(t >= 0)) t = 0;  // NaN or negative
  if (t > 1) t = 1;
  return minAngle + t * (maxAngle - minAngle);
}

}  // namespace sky::gauge
