/*
 * Wires the white balance rows of either control tree. Each PairRow ties a slider and a number
 * edit to one settings field and its limits, and WirePair turns it into the pair that the tree
 * keeps. The legacy section adds a saturation row to the shared controls.
 */
#include "KestrelSetupDialog.h"

#include <cmath>

namespace Kestrel::Dialog {
namespace {

using Self = KestrelSetupDialog;

constexpr PairRow kKelvinRow{"kelvinScrubSlider", "kelvinNumberEdit", KESTREL_FLOAT_FIELD(mKelvin),
                             &ImageProcessingLimits::mKelvin, /*mShowsWholeNumbers=*/true};
constexpr PairRow kTintRow{"tintScrubSlider", "tintNumberEdit", KESTREL_FLOAT_FIELD(mTint),
                           &ImageProcessingLimits::mTint};
constexpr PairRow kSaturationRow{"saturationScrubSlider", "saturationNumberEdit", KESTREL_FLOAT_FIELD(mSaturation),
                                 &ImageProcessingLimits::mSaturation};

} // namespace

void KestrelSetupDialog::InitWhiteBalanceSectionView()
{
    InitWhiteBalanceControls(mLegacyControls);
    mLegacyControls.mSaturation = WirePair(mLegacyControls, kSaturationRow, &Self::OnSaturationSliderChanged,
                                           &Self::OnSaturationNumberEditChanged);
}

// Serves the legacy and the VPP2 tree alike. The tree's mBuilder must be set already, since the
// controls are looked up in it by name. The number edit gets its value last, because WirePair
// supplies mNumberEdit; the fraction is cut off, not rounded, so 5600.7 shows as 5600.
void KestrelSetupDialog::InitWhiteBalanceControls(ControlSet& ioTree)
{
    InitWhitePointButton(ioTree, ioTree.mBuilder->GetControl<UI_PictureButton>("setWhitePointButton"));
    ioTree.mKelvin = WirePair(ioTree, kKelvinRow, &Self::OnKelvinSliderChanged, &Self::OnKelvinNumberEditChanged);
    ioTree.mTint = WirePair(ioTree, kTintRow, &Self::OnTintSliderChanged, &Self::OnTintNumberEditChanged);

    // A camera can record a temperature beyond the slider's end; at first the number edit shows it as it is.
    ioTree.mKelvin.mNumberEdit->SetValue(std::trunc(Settings().mKelvin));
}

} // namespace Kestrel::Dialog
