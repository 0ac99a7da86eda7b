/*
 * Sets up the VPP2 color controls and keeps their popups and the settings record in step. The
 * Update functions carry the record to the popups, and the handlers carry a choice back to the
 * record and refresh the preview. Color space and gamma curve each have a primary popup with one
 * fixed item and an output popup with two. Their Update functions may change the record as well,
 * because VPP2 accepts just those two codes.
 */
#include "KestrelSetupDialog.h"

namespace Kestrel::Dialog {
namespace {

using Self = KestrelSetupDialog;

// The row edits mExposureAdjust but takes its range from the limits of mExposure.
constexpr PairRow kExposureRow{"exposureScrubSlider", "exposureNumberEdit", KESTREL_FLOAT_FIELD(mExposureAdjust),
                               &ImageProcessingLimits::mExposure};

/// The code that the record is to have: under VPP2, one of the two on offer.
std::int32_t CoerceForVPP2(const ImageSettings& inSettings, std::int32_t inCode, VPP2OutputChoice inChoice)
{
    // Records of an older color version keep whatever code they have. Under VPP2 the camera code
    // stays and everything else becomes the display code, so a code that is neither of the two
    // ends up as mDisplayCode.
    const bool keep = inSettings.mColorVersion < KestrelClient::kColorVersionVPP2 || inCode == inChoice.mCameraCode;
    return keep ? inCode : inChoice.mDisplayCode;
}

void FillPopups(UI_Popup& ioPrimary, UI_Popup& ioOutput, const ChoiceList& inList, VPP2OutputChoice inChoice,
                std::int32_t inCode)
{
    // A code that the list lacks borrows the label of entry 0, so the list needs at least one
    // label.
    const auto labelOf = [&](std::int32_t inListedCode) {
        return velacore::Std8ToUTF16String(inList.mLabels[inList.IndexOf(inListedCode).value_or(0)].Get());
    };

    // Emptied first, because this runs on every update and would otherwise add the items again.
    // The one item is the camera code, whatever inCode is.
    ioPrimary.DeleteAllItems();
    ioPrimary.SetValue(ioPrimary.AddItem(labelOf(inChoice.mCameraCode)));

    ioOutput.DeleteAllItems();
    const UI_Popup::Index displayItem = ioOutput.AddItem(labelOf(inChoice.mDisplayCode));
    const UI_Popup::Index cameraItem = ioOutput.AddItem(labelOf(inChoice.mCameraCode));
    // Any code but the camera's selects the display item, which agrees with what CoerceForVPP2
    // leaves in the record.
    ioOutput.SetValue(inCode == inChoice.mCameraCode ? cameraItem : displayItem);
}

} // namespace

void KestrelSetupDialog::InitVPP2ColorSettingsSectionView()
{
    VPP2ControlSet& tree = mVPP2Controls;
    InitSharedColorControls(tree, "kChromaNoiseReduction", kExposureRow);
    InitWhiteBalanceControls(tree);

    tree.mPrimaryColorSpacePopup = Wire<UI_Popup>(tree, "primaryColorspacePopup", &Self::OnColorSpacePopupChanged);
    tree.mOutputColorSpacePopup = Wire<UI_Popup>(tree, "outputColorspacePopup", &Self::OnColorSpacePopupChanged);
    tree.mPrimaryGammaCurvePopup = Wire<UI_Popup>(tree, "primaryGammaCurvePopup", &Self::OnGammaCurvePopupChanged);
    tree.mOutputGammaCurvePopup = Wire<UI_Popup>(tree, "outputGammaCurvePopup", &Self::OnGammaCurvePopupChanged);
    tree.mOutputToneMapPopup = Wire<UI_Popup>(tree, "outputToneMapPopup", &Self::OnOutputToneMapPopupChanged);
    tree.mHighlightRolloffPopup = Wire<UI_Popup>(tree, "highlightRolloffPopup", &Self::OnHighlightRolloffPopupChanged);
    // The Update functions of this section dereference the popups, so the wiring above has to come
    // first.
    UpdateVPP2Controls();

    tree.mCreativeLUTFilePath = tree.mBuilder->GetControl<UI_Popup>("kCreativeLUTFilePath");
    tree.mCreativeLUTFileName = Wire<UI_Popup>(tree, "kCreativeLUTFileName", &Self::OnCreativeLUTPopupChanged);
    tree.mCreativeLUTFileName->SetAlwaysNotify(true);
    PopulateCreativeLUTPopup();
    InitColorDecisionListSectionView();
}

void KestrelSetupDialog::UpdateVPP2ColorSpacePopups()
{
    // The record is corrected before the popups are filled, so that the item shown and the code
    // used for developing are the same.
    Settings().mColorSpace = CoerceForVPP2(Settings(), Settings().mColorSpace, kVPP2ColorSpaces);
    FillPopups(*mVPP2Controls.mPrimaryColorSpacePopup, *mVPP2Controls.mOutputColorSpacePopup, Limits().mColorSpaces,
               kVPP2ColorSpaces, Settings().mColorSpace);
}

void KestrelSetupDialog::UpdateVPP2GammaCurvePopups()
{
    Settings().mGammaCurve = CoerceForVPP2(Settings(), Settings().mGammaCurve, kVPP2GammaCurves);
    FillPopups(*mVPP2Controls.mPrimaryGammaCurvePopup, *mVPP2Controls.mOutputGammaCurvePopup, Limits().mGammaCurves,
               kVPP2GammaCurves, Settings().mGammaCurve);
}

/// The tone maps' codes are the numbers of their items.
void KestrelSetupDialog::UpdateOutputToneMapPopup()
{
    mVPP2Controls.mOutputToneMapPopup->SetValue(Settings().mOutputToneMap);
}

void KestrelSetupDialog::UpdateHighlightRolloffPopup()
{
    // A code that is not in the list leaves the popup on its present item.
    if (const auto item = Limits().mRollOffs.IndexOf(Settings().mHighlightRollOff))
        mVPP2Controls.mHighlightRolloffPopup->SetValue(*item);
}

void KestrelSetupDialog::OnOutputToneMapPopupChanged()
{
    MarkSettingsAsCustom();
    // An item without a code leaves the tone map as it was, though the settings have been marked
    // as custom by then and the preview is still refreshed.
    if (const auto code = Limits().mToneMaps.CodeAt(mVPP2Controls.mOutputToneMapPopup->GetValue()))
        Settings().mOutputToneMap = *code;
    UpdatePreview();
}

void KestrelSetupDialog::OnHighlightRolloffPopupChanged()
{
    MarkSettingsAsCustom();
    if (const auto code = Limits().mRollOffs.CodeAt(mVPP2Controls.mHighlightRolloffPopup->GetValue()))
        Settings().mHighlightRollOff = *code;
    UpdatePreview();
}

} // namespace Kestrel::Dialog
