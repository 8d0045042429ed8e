#pragma once
// Angles are doubles in radians; heading a points along (cos a, sin a), and with
// y growing downward a growing angle turns clockwise on the screen.

inline constexpr double kPi = 3.14159265358979;
inline constexpr double kHalfPi = kPi / 2;                    // 1.570796326794895
inline constexpr double kThreeHalvesPi = 9.42477796076937 / 2;  // 4.712388980384685
inline constexpr double kTwoPi = 6.28318530717958;
inline constexpr double FieldOfView = 1.7453292519943278;  // 100 degrees

// Wraps into the closed range 0..2pi by repeated addition or subtraction of
// 2pi; both ends come back unchanged. Inline: every column of a frame calls it.
inline double NormaliseAngle(double angle) {
  while (angle < 0) angle += kTwoPi;
  while (angle > kTwoPi) angle -= kTwoPi;
  return angle;
}
