#pragma once
// The constants of the shape geometry. They are the single-precision values the stored templates were
// computed with, kept so that prepared geometry comes out the same bit for bit.

namespace ZevereGeometry {

inline constexpr double kPi = 3.141592502593994;
inline constexpr double kHalfPi = 1.570796251296997;
inline constexpr double kSqrt3 = 1.7320507764816284;
inline constexpr double kTwoSqrt3 = 3.464101552963257;

inline double degreesToRadians(double degrees)
{
    return degrees * kPi / 180.0;
}

} // namespace ZevereGeometry
