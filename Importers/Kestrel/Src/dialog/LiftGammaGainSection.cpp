/*
 * Connects the nine lift, gamma and gain pairs to the settings as one group. Init wires each pair
 * to ApplyLiftGammaGain and then loads them all; after that, a change to one pair stores all nine
 * from their sliders.
 */
#include "KestrelSetupDialog.h"

namespace Kestrel::Dialog {
namespace {

using Ranges = ImageProcessingLimits;

// A row's position is its index in mLiftGammaGain: lift is 0 to 2, gamma 3 to 5 and gain 6 to 8,
// each in the order red, green, blue.
constexpr PairRow kRows[] = {
    {"kLift_Red_Slider", "kLiftRedNumberEdit", KESTREL_FLOAT_FIELD(mLGGLiftRed), &Ranges::mLift},
    {"kLift_Green_Slider", "kLiftGreenNumberEdit", KESTREL_FLOAT_FIELD(mLGGLiftGreen), &Ranges::mLift},
    {"kLift_Blue_Slider", "kLiftBlueNumberEdit", KESTREL_FLOAT_FIELD(mLGGLiftBlue), &Ranges::mLift},
    {"kGamma_Red_Slider", "kGammaRedNumberEdit", KESTREL_FLOAT_FIELD(mLGGGammaRed), &Ranges::mGamma},
    {"kGamma_Green_Slider", "kGammaGreenNumberEdit", KESTREL_FLOAT_FIELD(mLGGGammaGreen), &Ranges::mGamma},
    {"kGamma_Blue_Slider", "kGammaBlueNumberEdit", KESTREL_FLOAT_FIELD(mLGGGammaBlue), &Ranges::mGamma},
    {"kGain_Red_Slider", "kGainRedNumberEdit", KESTREL_FLOAT_FIELD(mLGGGainRed), &Ranges::mGain},
    {"kGain_Green_Slider", "kGainGreenNumberEdit", KESTREL_FLOAT_FIELD(mLGGGainGreen), &Ranges::mGain},
    {"kGain_Blue_Slider", "kGainBlueNumberEdit", KESTREL_FLOAT_FIELD(mLGGGainBlue), &Ranges::mGain},
};

} // namespace

void KestrelSetupDialog::InitLiftGammaGainSectionView()
{
    for (std::size_t row = 0; row < std::size(kRows); ++row)
        InitLGGSliderNumberEdit(mLegacyControls.mLiftGammaGain[row], kRows[row]);
    ApplyLiftGammaGain(/*inLoad=*/true);
}

// The handlers keep a reference to outPair, so it must be the dialog's own element and not a local
// copy.
void KestrelSetupDialog::InitLGGSliderNumberEdit(SliderPair& outPair, const PairRow& inRow)
{
    WireAppliedPair(outPair, inRow, &KestrelSetupDialog::ApplyLiftGammaGain);
}

void KestrelSetupDialog::ApplyLiftGammaGain(bool inLoad)
{
    for (const SliderPair& pair : mLegacyControls.mLiftGammaGain)
    {
        inLoad ? pair.Load(Settings()) : pair.Store(Settings());
        // Runs after a store too, so a typed number is replaced by the value that its slider
        // holds.
        pair.CopySliderToNumberEdit();
    }
}

} // namespace Kestrel::Dialog
