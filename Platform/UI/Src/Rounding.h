#pragma once

#include <cmath>

namespace velaui::detail {

/// Never answers -0, which would show its sign and differ from 0 in its bytes.
inline double RoundToDecimals(double inValue, double inDecimals)
{
    const double stepsPerUnit = std::pow(10.0, inDecimals);
    return std::round(inValue * stepsPerUnit) / stepsPerUnit + 0.0;
}

} // namespace velaui::detail
