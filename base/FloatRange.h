#pragma once
// Whether a number read as a double (from JSON) can be kept in a float: finite and within float's
// range. A finite double beyond it would turn infinite on the way in, and a position or angle of
// infinity breaks everything built on it.
#include <cmath>
#include <limits>

inline bool FitsFloat(double d) { return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max()); }
