/*
 * Wires the older colour controls in mLegacyControls to the settings and keeps the two in step.
 * Init connects the slider pairs and popups to their handlers first and runs the Update methods
 * last, since those dereference the popups it has just stored. A handler writes its setting before
 * it renders the preview, so the preview shows the new value. A change of colour version also
 * refreshes all controls, because the version decides which list entries can be chosen and whether
 * the shadow and FLEX controls respond.
 */
#include "KestrelSetupDialog.h"

namespace Kestrel::Dialog {

using namespace KestrelClient;

namespace {

using Self = KestrelSetupDialog;
using Ranges = ImageProcessingLimits;

constexpr PairRow kExposureRow{"exposureScrubSlider", "exposureNumberEdit", KESTREL_FLOAT_FIELD(mExposure),
                               &Ranges::mExposure};
constexpr PairRow kBrightnessRow{"brightnessScrubSlider", "brightnessNumberEdit", KESTREL_FLOAT_FIELD(mBrightness),
                                 &Ranges::mBrightness};
constexpr PairRow kHighlightRow{"highlightScrubSlider", "highlightNumberEdit", KESTREL_FLOAT_FIELD(mHRX),
                                &Ranges::mHRX};
constexpr PairRow kShadowRow{"shadowSlider", "shadowNumberEdit", KESTREL_FLOAT_FIELD(mShadow), &Ranges::mShadow};
constexpr PairRow kFLEXRow{"FLEXSlider", "FLEXNumberEdit", KESTREL_FLOAT_FIELD(mFLEX), &Ranges::mFLEX};

// Indexed in step with mRGBGains, so the table needs a row for each of its elements, in the same
// order. The three gains share one range.
constexpr PairRow kRGBGainRows[] = {
    {"redScrubSlider", "redNumberEdit", KESTREL_FLOAT_FIELD(mGainRed), &Ranges::mRGBGain},
    {"greenScrubSlider", "greenNumberEdit", KESTREL_FLOAT_FIELD(mGainGreen), &Ranges::mRGBGain},
    {"blueScrubSlider", "blueNumberEdit", KESTREL_FLOAT_FIELD(mGainBlue), &Ranges::mRGBGain},
};

/// An entry of a list that came only with colour version 2, and the one that version 1 shows in its place.
struct Version2Entry
{
    std::int32_t mCode;
    std::int32_t mFallbackCode;
};

// Item numbers equal list indexes, because an entry that cannot be chosen is still added and only
// disabled. GetValue can therefore be used as an index into the list. No setting is written here:
// under version 1 a setting that holds the version 2 code keeps it, and only the popup shows the
// fallback.
void FillListPopup(UI_Popup& ioPopup, const ChoiceList& inList, std::int32_t inCode, std::int32_t inColorVersion,
                   Version2Entry inVersion2Entry)
{
    const auto isUnavailable = [&](int inIndex) {
        return inColorVersion == kColorVersion1 && inList.mCodes[inIndex] == inVersion2Entry.mCode;
    };

    ioPopup.DeleteAllItems();
    for (int index = 0; index < inList.mCount; ++index)
    {
        ioPopup.AddItem(velacore::Std8ToUTF16String(inList.mLabels[index].Get()));
        ioPopup.DisableItem(index, isUnavailable(index));
    }

    // A code that the list lacks counts as item 0. Take a list with the codes 5, 8 and 9, where 9
    // needs version 2 and falls back to 8: a setting of 9 selects item 1 under version 1 and item
    // 2 under version 2.
    const int selected = inList.IndexOf(inCode).value_or(0);
    ioPopup.SetValue(isUnavailable(selected) ? inList.IndexOf(inVersion2Entry.mFallbackCode).value_or(0) : selected);
}

} // namespace

void KestrelSetupDialog::InitLegacyColorSettingsSectionView()
{
    LegacyControlSet& tree = mLegacyControls;
    InitSharedColorControls(tree, "kTEB", kExposureRow);

    for (std::size_t channel = 0; channel < tree.mRGBGains.size(); ++channel)
        WireAppliedPair(tree.mRGBGains[channel], kRGBGainRows[channel], &Self::ApplyLegacyRGBGains);
    // Must come before the user's first change: each change stores all three sliders, so one that
    // was not loaded would overwrite its gain.
    ApplyLegacyRGBGains(/*inLoad=*/true);

    tree.mBrightness =
        WirePair(tree, kBrightnessRow, &Self::OnBrightnessSliderChanged, &Self::OnBrightnessNumberEditChanged);
    tree.mHighlight =
        WirePair(tree, kHighlightRow, &Self::OnHighlightSliderChanged, &Self::OnHighlightNumberEditChanged);
    tree.mShadow = WirePair(tree, kShadowRow, &Self::OnShadowSliderChanged, &Self::OnShadowNumberEditChanged);
    tree.mFLEX = WirePair(tree, kFLEXRow, &Self::OnFLEXSliderChanged, &Self::OnFLEXNumberEditChanged);

    tree.mColorVersionPopup = Wire<UI_Popup>(tree, "colorVersionPopup", &Self::OnColorVersionPopupChanged);
    tree.mGammaCurvePopup = Wire<UI_Popup>(tree, "gammaCurvePopup", &Self::OnGammaCurvePopupChanged);
    tree.mColorSpacePopup = Wire<UI_Popup>(tree, "colorspacePopup", &Self::OnColorSpacePopupChanged);
    tree.mChromaDenoisePopup = Wire<UI_Popup>(tree, "chromaDenoisePopup", &Self::OnChromaDenoisePopupChanged);
    tree.mOLPFCompensationPopup = Wire<UI_Popup>(tree, "OLPFCompensationPopup", &Self::OnOLPFCompensationPopupChanged);
    UpdateGammaCurvePopup();
    UpdateColorSpacePopup();
    UpdateLegacyControlStates();
    UpdateChromaDenoisePopup();
    UpdateOLPFCompensationPopup();
}

void KestrelSetupDialog::UpdateGammaCurvePopup()
{
    FillListPopup(*mLegacyControls.mGammaCurvePopup, Limits().mGammaCurves, Settings().mGammaCurve,
                  Settings().mColorVersion, {kGammaVIREOgamma, kGammaVIREOspace});
}

void KestrelSetupDialog::UpdateColorSpacePopup()
{
    FillListPopup(*mLegacyControls.mColorSpacePopup, Limits().mColorSpaces, Settings().mColorSpace,
                  Settings().mColorVersion, {kColorSpaceVIREOcolor, kColorSpaceVIREOspace});
}

void KestrelSetupDialog::UpdateLegacyControlStates()
{
    UI_Popup& popup = *mLegacyControls.mColorVersionPopup;
    // Item 0 stands for kColorVersion1 and each later item for the next number. If the clip's
    // minimum is kColorVersion1 + 1, item 0 is disabled and item 1 stays available.
    for (UI_Popup::Index item = 0; item < popup.Size(); ++item)
        popup.DisableItem(item, item + kColorVersion1 < ClipInfo().mMinimumColorVersion);

    const std::int32_t version = Settings().mColorVersion;
    popup.SetValue(version == kColorVersion1 ? 0 : 1);
    // For a version that is neither of the two, the popup shows item 1, and the shadow and FLEX
    // controls keep the state they had.
    if (version != kColorVersion1 && version != kColorVersion2)
        return;

    const bool hasShadowAndFLEX = version == kColorVersion2;
    mLegacyControls.mShadow.SetEnabled(hasShadowAndFLEX);
    mLegacyControls.mFLEX.SetEnabled(hasShadowAndFLEX);
    for (const std::string_view id : {"shadowLabel", "FLEXLabel"})
        mLegacyControls.mBuilder->GetControl<UI_StaticText>(id)->UI_SetEnabled(hasShadowAndFLEX);
}

void KestrelSetupDialog::UpdateChromaDenoisePopup()
{
    SelectOrFirst(*mLegacyControls.mChromaDenoisePopup, Settings().mChromaDenoise);
}

void KestrelSetupDialog::UpdateOLPFCompensationPopup()
{
    SelectOrFirst(*mLegacyControls.mOLPFCompensationPopup, Settings().mOLPFCompensation);
}

// Loading goes from settings to sliders, storing the other way, and both cover the whole group.
// The number edits are not refreshed after a store, so the handler of the changed pair has to
// bring its own slider and edit into line first.
void KestrelSetupDialog::ApplyLegacyRGBGains(bool inLoad)
{
    for (const SliderPair& pair : mLegacyControls.mRGBGains)
        inLoad ? pair.Load(Settings()) : pair.Store(Settings());
}

void KestrelSetupDialog::OnColorVersionPopupChanged()
{
    MarkSettingsAsCustom();
    Settings().mColorVersion = GetChosenLegacyVersion();
    UpdatePreview();
    // Refills the lists and enables or disables controls for the new version, so it has to follow
    // the assignment above.
    UpdateAllControls();
}

ColorVersion KestrelSetupDialog::GetChosenLegacyVersion() const
{
    // The reverse of the choice made in UpdateLegacyControlStates: item 0 is version 1, anything
    // else version 2.
    return mLegacyControls.mColorVersionPopup->GetValue() == 0 ? kColorVersion1 : kColorVersion2;
}

void KestrelSetupDialog::OnChromaDenoisePopupChanged()
{
    MarkSettingsAsCustom();
    Settings().mChromaDenoise = SelectedIndexOr(*mLegacyControls.mChromaDenoisePopup, Settings().mChromaDenoise);
    UpdatePreview();
}

void KestrelSetupDialog::OnOLPFCompensationPopupChanged()
{
    MarkSettingsAsCustom();
    Settings().mOLPFCompensation =
        SelectedIndexOr(*mLegacyControls.mOLPFCompensationPopup, Settings().mOLPFCompensation);
    UpdatePreview();
}

} // namespace Kestrel::Dialog
