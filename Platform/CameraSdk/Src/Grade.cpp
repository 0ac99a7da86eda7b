/*
 * Bakes settings into a Grade, the constants and tables that are applied to each pixel, and keeps
 * the latest ones for reuse. GetGrade looks for the exact bytes of the settings and calls Bake
 * when they are not found. Bake limits its own copy first, then derives the balance, detail,
 * matrix, tones, CDL and LUT from it. One mutex guards the kept grades and is released while
 * baking.
 */
#include "Grade.h"

#include "ColorLibrary.h"
#include "ColorSpaces.h"
#include "Luts.h"
#include "Sensor.h"
#include "Spline.h"
#include "Tones.h"

#include "velacore/Immortal.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

namespace VireoSDK {
namespace {

constexpr std::size_t kGradesKept = 16;
constexpr std::int32_t kPrimaryRawDevelopment = 0;

// These three tables are indexed by settings directly, so each needs an entry for every value that
// the field's range allows.
constexpr float kDebayerGains[] = {0.3f, 0.65f, 1};
constexpr float kSharpnessGains[] = {1, 1.3f, 1.7f, 2.2f};
constexpr float kDenoiseGains[] = {1, 0.85f, 0.7f, 0.55f, 0.4f, 0.25f, 0.1f};
constexpr float kTEBGain = 0.35f;
constexpr float kLegacy1Saturation = 0.9f;

bool IsVPP2(const Settings& inSettings)
{
    return inSettings.mColorVersion == kColorVersionVPP2;
}

/// Primary raw development is the VPP2 pipeline with a log output and no grade.
void RemoveGrading(Settings& ioSettings)
{
    // Bake calls this before deriving anything, so the CDL and LUT steps see their flags cleared
    // and are skipped.
    ioSettings.mColorSpace = static_cast<std::int32_t>(ColorSpace::WideGamut);
    ioSettings.mGammaCurve = static_cast<std::int32_t>(GammaCurve::SceneLog10);
    ioSettings.mContrast = 0;
    ioSettings.mCDLEnabled = ioSettings.mLutEnabled = 0;
    for (const auto& curve : kCurveFields)
        ioSettings.*curve.mMember = kSdkIdentityCurve;
}

Balance BakeBalance(const Settings& inSettings)
{
    const Color response = GetResponse({inSettings.mKelvin, inSettings.mTint});
    // Dividing by the response balances the channels, so the one with the highest response ends at
    // the lowest light. With responses of 0.5, 1 and 0.8 the channels would end at 2, 1 and 1.25
    // times kClipLevel, and the limit is 1 times. A recovery of 0 switches highlight recovery off
    // for VPP2.
    return {Invert(Diagonal(response)) * Color{1 / kCodesPerLevel, 1 / kCodesPerLevel, 1 / kCodesPerLevel},
            kClipLevel / *std::max_element(response.begin(), response.end()), IsVPP2(inSettings) ? 0 : inSettings.mHRX};
}

Detail BakeDetail(const Settings& inSettings)
{
    const float debayer = kDebayerGains[inSettings.mDebayerDetail];
    // TEB lowers the chroma gain alone: at debayer detail 2 luma stays at 1 and chroma drops to
    // 0.35.
    Detail detail = {debayer, inSettings.mTEB ? debayer * kTEBGain : debayer};
    if (!IsVPP2(inSettings))
    {
        detail.mLumaGain *= kSharpnessGains[inSettings.mOLPFCompensation];
        detail.mChromaGain *= kDenoiseGains[inSettings.mChromaDenoise];
    }
    return detail;
}

Matrix BakeMatrix(const Settings& inSettings)
{
    const auto expose = [&](float inStops) {
        // Twice the base ISO with one stop more gives a gain of 2 * 2 = 4.
        const float gain = static_cast<float>(inSettings.mISO) / kBaseISO * std::exp2(inStops);
        return Diagonal({gain, gain, gain}) * GetCameraTo(static_cast<ColorSpace>(inSettings.mColorSpace));
    };
    if (IsVPP2(inSettings))
        return expose(inSettings.mExposureAdjust);

    const bool first = inSettings.mColorVersion == kColorVersionLegacy1;
    // The product applies from right to left: camera colour to the output space with exposure,
    // then the channel gains, then saturation.
    return Saturate(inSettings.mSaturation * (first ? kLegacy1Saturation : 1)) *
           Diagonal({inSettings.mGainRed, inSettings.mGainGreen, inSettings.mGainBlue}) *
           expose(inSettings.mExposure + (first ? 0 : inSettings.mFLEX));
}

std::vector<Color> BakeTones(const Settings& inSettings)
{
    const Spline luma(inSettings.mLumaCurve);
    const Spline curves[] = {Spline(inSettings.mRedCurve), Spline(inSettings.mGreenCurve),
                             Spline(inSettings.mBlueCurve)};
    std::vector<Color> entries(ToneTable::kEntries);
    for (int entry = 0; entry < ToneTable::kEntries; ++entry)
    {
        const float signal = LightToSignal(ToneTable::GetLight(entry), inSettings);
        // The shared luma curve comes first and the channel's own curve works on its result;
        // swapping them would give other colours.
        for (int channel = 0; channel < kChannels; ++channel)
            entries[entry][channel] = curves[channel](luma(AdjustSignal(signal, channel, inSettings)));
    }
    return entries;
}

std::shared_ptr<const Grade> Bake(Settings inSettings)
{
    // Has to come first: the gain tables are indexed without a further check, and a colour version
    // above the range, such as 7, becomes 3 and so counts as VPP2.
    LimitProcessingSettings(inSettings);
    if (IsVPP2(inSettings) && inSettings.mImagePipeline == kPrimaryRawDevelopment)
        RemoveGrading(inSettings);

    const auto grade = std::make_shared<Grade>();
    grade->mBalance = BakeBalance(inSettings);
    grade->mDetail = BakeDetail(inSettings);
    grade->mToOutput = BakeMatrix(inSettings);

    std::vector<Color> tones = BakeTones(inSettings);
    if (IsVPP2(inSettings) && inSettings.mCDLEnabled)
    {
        // Works on the tones before they go into the table, and gives the saturation matrix that
        // is applied apart from them.
        grade->mCdlSaturation = ApplyCdl(inSettings, tones);
        if (!grade->mCdlSaturation)
            return nullptr;
    }
    grade->mTones.Fill(tones);

    if (IsVPP2(inSettings) && inSettings.mLutEnabled)
    {
        const std::shared_ptr<const Lut> lut = FindLut(inSettings.mLutHandle);
        // Only an expired handle fails the grade. Any other handle without a LUT gives a grade
        // that has none.
        if (!lut && IsExpiredLutHandle(inSettings.mLutHandle))
            return nullptr;
        // The pointer leads to the lattice but shares ownership of the whole LUT, so the LUT lives
        // as long as the grade.
        if (lut)
            grade->mLut = std::shared_ptr<const Lattice>(lut, &lut->mLattice);
    }
    return grade;
}

// The key is the raw bytes, so a NaN matches itself. Settings that are equal in value but not in
// bytes, such as 0 and -0, merely bake twice.
struct RecentGrades
{
    using Key = std::array<std::byte, sizeof(Settings)>;

    std::mutex mMutex;
    // The latest baked is in front. A hit does not move its entry, so the oldest baked is dropped
    // first, however often it was used.
    std::deque<std::pair<Key, std::shared_ptr<const Grade>>> mEntries;
};

} // namespace

std::shared_ptr<const Grade> GetGrade(const Settings& inSettings)
{
    const auto key = std::bit_cast<RecentGrades::Key>(inSettings);
    RecentGrades& recent = velacore::Immortal<RecentGrades>();
    std::unique_lock lock(recent.mMutex);
    for (const auto& [bakedFrom, grade] : recent.mEntries)
    {
        if (bakedFrom == key)
            return grade;
    }

    // Two threads may bake the same grade; that costs less than making all others wait.
    lock.unlock();
    std::shared_ptr<const Grade> grade = Bake(inSettings);
    // A failure is not kept, so the next call with these settings tries again.
    if (!grade)
        return nullptr;

    lock.lock();
    recent.mEntries.emplace_front(key, grade);
    if (recent.mEntries.size() > kGradesKept)
        recent.mEntries.pop_back();
    return grade;
}

} // namespace VireoSDK
