#pragma once

#include "Fields.h"
#include "Lattice.h"
#include "ToneTable.h"

#include <memory>
#include <optional>

namespace VireoSDK {

/// From sensor codes to balanced light.
struct Balance
{
    /// Full samples would give highlights a cast, so every channel ends where the first one does. Each sample is
    /// limited before the demosaic or a mean mixes it with its neighbours, or a clipped edge would take colour from
    /// the channels that fill last. What the others still hold comes back, as grey, by the recovery.
    Floats Limit(Floats inLight) const { return Min(inLight, Splat(mClipLevel)); }
    Floats GetExcess(Floats inLight) const { return Max(inLight - mClipLevel, Floats{}); }

    /// With nothing held above the limit.
    Pixels Recover(const Pixels& inLimited) const { return Clamp(inLimited, mClipLevel); }
    /// `inExcess` is the most that one channel of the pixel held above the limit.
    Pixels Recover(const Pixels& inLimited, Floats inExcess) const
    {
        return Recover(inLimited) + Grey(inExcess * mRecovery);
    }

    bool Recovers() const { return mRecovery > 0; }

    Color mLightPerCode;
    float mClipLevel;
    float mRecovery;
};

/// How much of the picture's fine structure is kept; 1 is all, more sharpens.
struct Detail
{
    bool IsNeutral() const { return mLumaGain == 1 && mChromaGain == 1; }

    float mLumaGain;
    float mChromaGain;
};

/// Settings baked into what is done to each pixel, in this order.
struct Grade
{
    Balance mBalance;
    Detail mDetail;
    Matrix mToOutput;
    ToneTable mTones;
    std::optional<Matrix> mCdlSaturation;
    std::shared_ptr<const Lattice> mLut; ///< Held, so that the registry cannot let it go while the grade is in use.
};

/// The settings may hold any bytes. The latest few grades are kept. Null when the CDL could not be applied, or when
/// the LUT of their handle has been let go.
std::shared_ptr<const Grade> GetGrade(const Settings& inSettings);

} // namespace VireoSDK
