/*
 * Brings the dialog's controls into line with the settings record, and greys out those that a clip
 * or decode mode does not support. UpdateAllControls is the entry point: it chooses the pipeline,
 * shows that tree, loads what both trees share and then branches to the VPP2 or Legacy part. Data
 * flows here from the record to the controls; the exception is MarkSettingsAsCustom, which also
 * writes the preset name.
 */
#include "KestrelSetupDialog.h"

namespace Kestrel::Dialog {
namespace {

constexpr std::int32_t kMonochromeSensorID = 3;
constexpr std::uint32_t kFirstSensorIDWithTEB = 4;

bool IsMonochromeSensor(std::int32_t inSensorID, std::string_view inSensorName)
{
    // Both must match: a sensor with ID 3 whose name lacks the upper-case word counts as a colour
    // sensor.
    return inSensorID == kMonochromeSensorID && inSensorName.find("MONOCHROME") != std::string_view::npos;
}

} // namespace

void KestrelSetupDialog::UpdateAllControls()
{
    if (mWhiteBalanceMode)
        return;

    // First the tree, since most of what follows works on the active one.
    SelectPipeline(Settings().mColorVersion == KestrelClient::kColorVersionVPP2 ? kPipelineVPP2 : kPipelineLegacy);
    // Must follow SelectPipeline, whose choice decides which tree is shown and laid out.
    ShowActiveTree();

    UpdateISOPopup();
    UpdateChromaDenoisePopup();
    UpdateOLPFCompensationPopup();
    UpdateTimecodePopup();
    UpdateDecodingControls();

    const ControlSet& active = ActiveControls();
    for (const SliderPair* pair : {&active.mExposure, &active.mKelvin, &active.mTint, &active.mContrast})
        pair->Load(Settings());
    if (IsVPP2Active())
        UpdateVPP2Controls();
    else
        UpdateLegacyControls();

    // Both checkboxes are set, so a change made in one tree also appears in the other.
    for (const ControlSet* tree : BothTrees())
        tree->mNoiseReduction->SetValue(Settings().mTEB != 0);
    PopulateCreativeLUTPopup();
    UpdateCDLControls();
    ApplyLegacyRGBGains(/*inLoad=*/true);
    ApplyLiftGammaGain(/*inLoad=*/true);
    SyncCurveEditorChannel();

    for (const auto& view : mHistogramViews)
        view->UI_Invalidate();
}

void KestrelSetupDialog::UpdateVPP2Controls()
{
    UpdateVPP2ColorSpacePopups();
    UpdateVPP2GammaCurvePopups();
    UpdateOutputToneMapPopup();
    UpdateHighlightRolloffPopup();
}

void KestrelSetupDialog::UpdateLegacyControls()
{
    UpdateColorSpacePopup();
    UpdateGammaCurvePopup();
    UpdateLegacyControlStates();

    const LegacyControlSet& legacy = mLegacyControls;
    for (const SliderPair* pair :
         {&legacy.mSaturation, &legacy.mBrightness, &legacy.mHighlight, &legacy.mShadow, &legacy.mFLEX})
        pair->Load(Settings());
}

void KestrelSetupDialog::MarkSettingsAsCustom()
{
    // The mode is tested first, so the preset popup is not touched in white balance mode. If the
    // popup already shows the custom item, there is nothing to change.
    if (mWhiteBalanceMode || mPresetPopup->GetValue() == kPresetItemCustom)
        return;
    mPresetPopup->SetValue(kPresetItemCustom);
    Options().mPresetName.Set(KestrelClient::kPresetCustom);
}

// This only disables; no branch enables the controls again for a colour sensor.
void KestrelSetupDialog::ApplyMonochromeRestrictions()
{
    if (!IsMonochromeSensor(static_cast<std::int32_t>(ClipInfo().mSensorID), ClipInfo().mSensorName.Get()))
        return;

    const LegacyControlSet& legacy = mLegacyControls;
    legacy.mSetWhitePointButton->SetDisabled(true);
    legacy.mColorSpacePopup->SetDisabled(true);
    for (const SliderPair* pair : {&legacy.mKelvin, &legacy.mTint, &legacy.mHighlight, &legacy.mSaturation})
        pair->SetEnabled(false);
}

void KestrelSetupDialog::UpdateTEBCheckboxState()
{
    // Sensor IDs 0 to 3 lose the checkbox; from 4 on its state is left as it was.
    if (ClipInfo().mSensorID < kFirstSensorIDWithTEB)
        mLegacyControls.mNoiseReduction->SetDisabled(true);
}

void KestrelSetupDialog::SetLegacyDecodeControlsEnabled(bool inEnabled)
{
    mLegacyControls.mHighlight.SetEnabled(inEnabled);
    mLegacyControls.mOLPFCompensationPopup->UI_SetEnabled(inEnabled);
    mLegacyControls.mChromaDenoisePopup->UI_SetEnabled(inEnabled);
    mLegacyControls.mNoiseReduction->UI_SetEnabled(inEnabled);
    // Unlike the controls above, this popup is looked up by ID on each call, in the tree of the
    // active builder. GetControl throws if that tree has no such popup.
    GetActiveSubViewBuilder().GetControl<UI_Popup>(kDebayerDetailPopupID)->UI_SetEnabled(inEnabled);
}

} // namespace Kestrel::Dialog
