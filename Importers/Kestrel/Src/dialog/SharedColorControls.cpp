// The colour controls that both trees have, with one handler for the two.

#include "KestrelSetupDialog.h"

namespace Kestrel::Dialog {

namespace {

using Self = KestrelSetupDialog;

// One row serves both trees, which use the same control IDs for contrast.
constexpr PairRow kContrastRow{"contrastScrubSlider", "contrastNumberEdit", KESTREL_FLOAT_FIELD(mContrast),
                               &ImageProcessingLimits::mContrast};

} // namespace

void KestrelSetupDialog::InitSharedColorControls(ControlSet& ioTree, std::string_view inNoiseReductionID,
                                                 const PairRow& inExposure)
{
    // The noise reduction ID and the exposure row come in as arguments because they differ between
    // callers, whereas the ISO and contrast IDs are fixed.
    ioTree.mNoiseReduction = Wire<UI_Checkbox>(ioTree, inNoiseReductionID, &Self::OnNoiseReductionCheckboxChanged);
    ioTree.mNoiseReduction->SetValue(Settings().mTEB != 0);
    ioTree.mISOPopup = Wire<UI_Popup>(ioTree, "ISOPopup", &Self::OnISOPopupChanged);
    UpdateISOPopup();
    ioTree.mExposure = WirePair(ioTree, inExposure, &Self::OnExposureSliderChanged, &Self::OnExposureNumberEditChanged);
    ioTree.mContrast =
        WirePair(ioTree, kContrastRow, &Self::OnContrastSliderChanged, &Self::OnContrastNumberEditChanged);
}

/// An ISO that the list lacks selects nothing.
void KestrelSetupDialog::UpdateISOPopup()
{
    for (const ControlSet* tree : BothTrees())
    {
        // InitSharedColorControls calls this while it wires one tree, when the other may not have
        // its popup yet.
        if (!tree->mISOPopup)
            continue;
        tree->mISOPopup->DeleteAllItems();
        for (const std::uint32_t iso : std::span(Limits().mISOValues, Limits().mISOCount))
        {
            const UI_Popup::Index item = tree->mISOPopup->AddItem(velacore::Std8ToUTF16String(std::to_string(iso)));
            // With a list of 100, 200 and 400 and a setting of 200, the second item is selected as
            // soon as it is added.
            if (iso == Settings().mISO)
                tree->mISOPopup->SetValue(item);
        }
    }
}

void KestrelSetupDialog::OnISOPopupChanged()
{
    MarkSettingsAsCustom();
    // The popup's index is also the index into the limits' ISO list. An index outside it, such as
    // a negative one, leaves the setting unchanged, though the preset has been marked as custom by
    // then.
    if (const UI_Popup::Index item = ActiveControls().mISOPopup->GetValue(); item >= 0 && item < Limits().mISOCount)
        Settings().mISO = Limits().mISOValues[item];
    UpdatePreview();
}

// Kept apart from the popup's handler so that a pipeline switch can apply colour space and gamma
// curve together and refresh the preview once.
void KestrelSetupDialog::ApplyColorSpaceFromPopups()
{
    MarkSettingsAsCustom();
    if (IsVPP2Active())
        Settings().mColorSpace = kVPP2ColorSpaces.CodeAt(*mVPP2Controls.mOutputColorSpacePopup);
    else if (const auto code = Limits().mColorSpaces.CodeAt(mLegacyControls.mColorSpacePopup->GetValue()))
        Settings().mColorSpace = *code;
}

void KestrelSetupDialog::ApplyGammaCurveFromPopups()
{
    MarkSettingsAsCustom();
    if (IsVPP2Active())
        Settings().mGammaCurve = kVPP2GammaCurves.CodeAt(*mVPP2Controls.mOutputGammaCurvePopup);
    else if (const auto code = Limits().mGammaCurves.CodeAt(mLegacyControls.mGammaCurvePopup->GetValue()))
        Settings().mGammaCurve = *code;
}

void KestrelSetupDialog::OnColorSpacePopupChanged()
{
    ApplyColorSpaceFromPopups();
    UpdatePreview();
}

void KestrelSetupDialog::OnGammaCurvePopupChanged()
{
    ApplyGammaCurveFromPopups();
    UpdatePreview();
}

void KestrelSetupDialog::OnNoiseReductionCheckboxChanged()
{
    // Read from the active tree, the one the user clicked in. The record must be written first,
    // because UpdateAllControls loads both checkboxes from it and would otherwise undo the click.
    Settings().mTEB = ActiveControls().mNoiseReduction->GetValue();
    MarkSettingsAsCustom();
    UpdatePreview();
    UpdateAllControls();
}

} // namespace Kestrel::Dialog
