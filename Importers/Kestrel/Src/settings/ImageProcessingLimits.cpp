/*
 * Builds the ranges, choice lists and defaults for the image settings. Constant tables pair each
 * label with its code, and MakeList copies them into fixed-size ChoiceLists, whose two lookups
 * translate between a position in the list and a code. Each call of BuildImageProcessingLimits
 * returns a fresh value, so callers share no state.
 */
#include "ImageProcessingLimits.h"

#include "ImportOptions.h"

#include <span>

namespace Kestrel {
namespace {

struct Choice
{
    std::string_view mLabel;
    std::int32_t mCode;
};

// The order here is the order of the list indices and has nothing to do with the codes: "Linear"
// is at index 5 with code 0, so IndexOf(0) gives 5 and CodeAt(5) gives 0.
constexpr Choice kGammaCurves[] = {
    {"VIREOgamma4", 12}, {"VIREOgamma3", 11}, {"VIREOgamma2", 10},  {"VIREOgamma", 7},
    {"VIREOlogFilm", 9}, {"Linear", 0},       {"Rec.709", 1},       {"sRGB", 8},
    {"HDR-2084", 14},    {"BT.1886", 15},     {"Scene Log 12", 16}, {"Scene Log 10", 18},
    {"PDlog 685", 4},    {"PDlog 985", 5},    {"VIREOspace", 2},    {"VIREOlog", 3},
};

constexpr Choice kColorSpaces[] = {
    {"TALONcolor2", 12}, {"TALONcolor", 9},         {"VIREOcolor4", 11}, {"VIREOcolor3", 8}, {"VIREOcolor2", 6},
    {"VIREOcolor", 3},   {"VireoWideGamutRGB", 15}, {"Rec.2020", 13},    {"DCI-P3", 16},     {"Rec.709", 1},
    {"sRGB", 4},         {"ProPhoto RGB", 17},      {"Orvella 1998", 5}, {"CameraRGB", 0},   {"VIREOspace", 2},
};

constexpr Choice kPipelines[] = {{"Primary Raw Development", 0}, {"Full Graded Output", 1}};
constexpr Choice kRollOffs[] = {{"Very Soft", 4}, {"Soft", 3}, {"Medium", 2}, {"Hard", 1}, {"None", 0}};
constexpr Choice kToneMaps[] = {{"Low", 0}, {"Medium", 1}, {"High", 2}, {"None", 3}};

// The default is a code, not a position: 3 for the roll-offs means "Soft", which is at index 1. A
// table may have at most kCapacity entries, since the loop does not check; the longest has 16 of
// 25.
ChoiceList MakeList(std::span<const Choice> inChoices, std::int32_t inDefaultCode)
{
    ChoiceList list{};
    for (const Choice& choice : inChoices)
    {
        list.mLabels[list.mCount].Set(choice.mLabel);
        list.mCodes[list.mCount++] = choice.mCode;
    }
    list.mDefaultCode = inDefaultCode;
    return list;
}

} // namespace

std::optional<int> ChoiceList::IndexOf(std::int32_t inCode) const
{
    for (int index = 0; index < mCount; ++index)
        if (mCodes[index] == inCode)
            return index;
    return std::nullopt;
}

std::optional<std::int32_t> ChoiceList::CodeAt(std::int64_t inIndex) const
{
    // The index is compared in 64 bits before it is used, so a huge value cannot wrap round into
    // the list.
    return inIndex >= 0 && inIndex < mCount ? std::optional(mCodes[inIndex]) : std::nullopt;
}

ImageProcessingLimits BuildImageProcessingLimits()
{
    // The initialisers have to keep the order of the struct's members. mISOValues has room for 29
    // values and gets 28; the last stays 0, so readers must stop at mISOCount.
    return {
        .mKelvin = {1800, 9400, 5600},
        .mTint = {-100, 100, 0},
        .mExposure = {-7, 7, 0},
        .mRGBGain = {0, 2, 1},
        .mSaturation = {0, 2, 1},
        .mContrast = {-1, 1, 0},
        .mBrightness = {-10, 10, 0},
        .mHRX = {0, 1, 0},
        .mShadow = {-2, 2, 0},
        .mFLEX = {-8, 8, 0},
        .mLift = {-1, 1, 0},
        .mGamma = {0, 4, 1},
        .mGain = {0, 2, 1},
        .mISOCount = 28,
        .mISOValues = {50,   64,   80,   100,  125,  160,  200,  250,  320,  400,   500,   640,   800,   1000,
                       1280, 1600, 2000, 2500, 3200, 4000, 5000, 6400, 8000, 10000, 12800, 16000, 20000, 25600},
        .mGammaCurves = MakeList(kGammaCurves, KestrelClient::kGammaBT1886),
        .mColorSpaces = MakeList(kColorSpaces, KestrelClient::kColorSpaceRec709),
        .mPDlogBlack = {0, 511, 95},
        .mPDlogWhite = {512, 1023, 685},
        .mPDlogGamma = {0, 2.2f, 0.6f},
        .mPipelines = MakeList(kPipelines, /*inDefaultCode=*/1),
        .mRollOffs = MakeList(kRollOffs, /*inDefaultCode=*/3),
        .mToneMaps = MakeList(kToneMaps, /*inDefaultCode=*/1),
        .mVPP2Exposure = {-8, 8, 0},
        .mVPP2Level = {100, 10000, 10000},
        .mCDLSlope = {0, 2, 1},
        .mCDLOffset = {-1, 1, 0},
        .mCDLPower = {0, 2, 1},
    };
}

} // namespace Kestrel
