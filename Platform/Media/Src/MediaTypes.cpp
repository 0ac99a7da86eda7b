#include "Media/MediaTypes.h"

#include <cmath>

namespace velamediatypes {

PixelAspectRatio PixelAspectRatio::FromDouble(double inRatio)
{
    constexpr std::uint32_t kLargestDenominator = 1000;

    PixelAspectRatio best;
    if (!(inRatio >= 1.0 / kLargestDenominator && inRatio <= kLargestDenominator))
        return best;

    double bestError = std::abs(inRatio - 1);
    for (std::uint32_t denominator = 1; denominator <= kLargestDenominator; ++denominator)
    {
        const double numerator = std::round(inRatio * denominator);
        const double error = std::abs(inRatio - numerator / denominator);
        if (error < bestError)
        {
            best = {static_cast<std::uint32_t>(numerator), denominator};
            bestError = error;
        }
    }
    return best;
}

} // namespace velamediatypes
