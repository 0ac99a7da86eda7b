#pragma once

#include "Lanes.h"

#include <bit>
#include <span>

namespace VireoSDK {

/// A function of linear light as a table for each channel. The entries are evenly spaced in the bits of a float,
/// which is nearly even in stops and needs no logarithm to look up.
class ToneTable
{
    static constexpr float kOffset = 0x1p-16f; ///< Added to the light, so that 0 has an entry.
    static constexpr float kBrightest = 0x1p10f;
    static constexpr int kFractionBits = 17; ///< Leaves 64 entries for each stop.
    static constexpr auto kFirstBits = std::bit_cast<std::int32_t>(kOffset);

public:
    static constexpr int kEntries = ((std::bit_cast<std::int32_t>(kBrightest) - kFirstBits) >> kFractionBits) + 2;

    /// The light that an entry stands for.
    static float GetLight(int inEntry)
    {
        return std::bit_cast<float>(kFirstBits + (inEntry << kFractionBits)) - kOffset;
    }

    void Fill(std::span<const Color> inEntries)
    {
        for (int channel = 0; channel < kChannels; ++channel)
        {
            for (int entry = 0; entry < kEntries; ++entry)
                mValues[channel][entry] = inEntries[entry][channel];
        }
    }

    /// Takes any value.
    Pixels Apply(const Pixels& inLight) const
    {
        return {Apply(inLight.mRed, kRed), Apply(inLight.mGreen, kGreen), Apply(inLight.mBlue, kBlue)};
    }

private:
    Floats Apply(Floats inLight, int inChannel) const
    {
        constexpr std::int32_t kFractionRange = 1 << kFractionBits;
        const Ints place = std::bit_cast<Ints>(Clamp(inLight, kBrightest) + kOffset) - kFirstBits;
        const Ints entry = place >> kFractionBits;
        const Floats fraction = ToFloats(place & (kFractionRange - 1)) / kFractionRange;

        // An entry and the next come in one load.
        using Pairs = double __attribute__((vector_size(sizeof(Floats))));
        const auto loadPair = [&](int inLane) {
            double pair;
            std::memcpy(&pair, &mValues[inChannel][entry[inLane]], sizeof pair);
            return pair;
        };
        const auto left = std::bit_cast<Floats>(Pairs{loadPair(0), loadPair(1)});
        const auto right = std::bit_cast<Floats>(Pairs{loadPair(2), loadPair(3)});
        const Floats below = __builtin_shufflevector(left, right, 0, 2, 4, 6);
        const Floats above = __builtin_shufflevector(left, right, 1, 3, 5, 7);
        return below + (above - below) * fraction;
    }

    float mValues[kChannels][kEntries] = {};
};

} // namespace VireoSDK
