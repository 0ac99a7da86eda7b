// Camera orientation, HDR track and blend, and debayer detail. Both trees have the section; the active one's counts.

#include "KestrelSetupDialog.h"

namespace Kestrel::Dialog {

using namespace KestrelClient;

namespace {

// These IDs are looked up in the builder of one tree at a time, so both trees must use the same
// names for these controls.
constexpr std::string_view kOrientationCheckboxID = "kUseCameraOrientationCheckbox";
constexpr std::string_view kTrackPopupID = "selectTrackPopup";
constexpr std::string_view kBlendSliderID = "BlendSlider";
constexpr std::string_view kBlendNumberEditID = "BlendNumberEdit";

// The number edit is filled from what the slider reports after the set, not from inBlend, so the
// two agree even if the slider adjusts the value.
void ShowBlend(const SubViewBuilder& inTree, float inBlend)
{
    const auto slider = inTree.GetControl<UI_Slider>(kBlendSliderID);
    slider->SetValue(inBlend);
    inTree.GetControl<UI_HotTextNumber>(kBlendNumberEditID)->SetValue(slider->GetValue());
}

} // namespace

void KestrelSetupDialog::InitDecodingSectionView()
{
    using Self = KestrelSetupDialog;
    // Each tree has its own controls under the same IDs, so both are wired here. One handler
    // serves both trees, because it reads the control from whichever tree is active when it runs.
    for (const ControlSet* tree : BothTrees())
    {
        Wire<UI_Checkbox>(*tree, kOrientationCheckboxID, &Self::OnUseCameraOrientationChanged)
            ->SetValue(Options().mUseCameraOrientation != 0);
        Wire<UI_Popup>(*tree, kTrackPopupID, &Self::OnSelectTrackPopupChanged);
        const auto slider = tree->mBuilder->GetControl<UI_Slider>(kBlendSliderID);
        slider->NotifyWhenChangedInteractively(Bind(&Self::OnBlendSliderChanged));
        const auto numberEdit = tree->mBuilder->GetControl<UI_HotTextNumber>(kBlendNumberEditID);
        numberEdit->NotifyWhenChangedInteractively(Bind(&Self::OnBlendNumberEditChanged));
        SetPairRange(*slider, *numberEdit, kHDRBlendRange.mMinimum, kHDRBlendRange.mMaximum);
        Wire<UI_Popup>(*tree, kDebayerDetailPopupID, &Self::OnDebayerDetailPopupChanged);
    }

    // Must come before UpdateHDRTrackPopup. That call ends in UpdateHDRBlendControls, which copies
    // a kept blend into the record, and with the members still at their initial 0 it would
    // overwrite the blend the dialog was opened with.
    mBlendModeHDRBlend = mSmoothMotionHDRBlend = Options().mHDRBlend;
    UpdateHDRTrackPopup();
    UpdateDebayerDetailPopup();
}

void KestrelSetupDialog::UpdateDecodingControls()
{
    // Runs before ShowBlend below, because the refresh may replace the record's blend with the one
    // kept for its mode.
    UpdateHDRTrackPopup();
    UpdateDebayerDetailPopup();

    const SubViewBuilder& tree = GetActiveSubViewBuilder();
    ShowBlend(tree, Options().mHDRBlend);
    tree.GetControl<UI_Checkbox>(kOrientationCheckboxID)->SetValue(Options().mUseCameraOrientation != 0);
}

void KestrelSetupDialog::UpdateDebayerDetailPopup()
{
    SelectOrFirst(*GetActiveSubViewBuilder().GetControl<UI_Popup>(kDebayerDetailPopupID), Settings().mDebayerDetail);
}

/// The popup's items are the HDR modes: the two blends, then the tracks of a clip that has more than one. The only
/// track of another clip has no item, and its record shows the first one rather than none.
void KestrelSetupDialog::UpdateHDRTrackPopup()
{
    const auto popup = GetActiveSubViewBuilder().GetControl<UI_Popup>(kTrackPopupID);
    // Removing the item at kHDRFirstTrack moves the next one into its place, so the loop strips
    // the tracks and leaves the blend items. Without it, each refresh would add the tracks again.
    while (popup->Size() > kHDRFirstTrack)
        popup->RemoveItem(kHDRFirstTrack);

    // The mode is also the item's index. With three tracks the items "1", "2" and "3" land at
    // kHDRFirstTrack and the two indexes after it, so mode kHDRFirstTrack + 1 stands for track 2.
    popup->UI_SetEnabled(ClipInfo().HasHDRTracks());
    if (ClipInfo().HasHDRTracks())
        for (std::uint32_t track = 0; track < ClipInfo().mVideoTrackCount; ++track)
            popup->AddItem(velacore::Std8ToUTF16String(std::to_string(track + 1)));
    SelectOrFirst(*popup, Options().mHDRMode);
    UpdateHDRBlendControls();
}

/// Makes the record's blend follow the kept one of its mode.
void KestrelSetupDialog::UpdateHDRBlendControls()
{
    // The mode alone is not enough: a record may hold a blend mode while its clip has no second
    // track to blend. The record's blend is then left as it is, and the disabled controls show 0.
    const bool blends = ClipInfo().HasHDRTracks() && Options().BlendsHDRTracks();
    if (blends)
        Options().mHDRBlend = Options().mHDRMode == kHDRSimpleBlend ? mBlendModeHDRBlend : mSmoothMotionHDRBlend;

    const SubViewBuilder& tree = GetActiveSubViewBuilder();
    tree.GetControl<UI_Slider>(kBlendSliderID)->UI_SetEnabled(blends);
    tree.GetControl<UI_HotTextNumber>(kBlendNumberEditID)->UI_SetEnabled(blends);
    ShowBlend(tree, blends ? Options().mHDRBlend : 0);
}

/// Whoever puts a blend into the record calls this, or the next refresh would replace it.
void KestrelSetupDialog::KeepBlendOfRecord()
{
    // In a single-track mode neither kept blend is touched. The conditional yields the chosen
    // member itself, so the assignment writes to it.
    if (Options().BlendsHDRTracks())
        (Options().mHDRMode == kHDRSimpleBlend ? mBlendModeHDRBlend : mSmoothMotionHDRBlend) = Options().mHDRBlend;
}

void KestrelSetupDialog::SetHDRBlend(float inBlend)
{
    // The record is written first, because KeepBlendOfRecord copies from it and UpdatePreview
    // renders from it.
    Options().mHDRBlend = inBlend;
    KeepBlendOfRecord();
    ShowBlend(GetActiveSubViewBuilder(), inBlend);
    UpdatePreview();
}

void KestrelSetupDialog::OnUseCameraOrientationChanged()
{
    // Stored before UpdateAllControls runs, since that sets the controls from the record and would
    // otherwise bring back the old state.
    Options().mUseCameraOrientation =
        GetActiveSubViewBuilder().GetControl<UI_Checkbox>(kOrientationCheckboxID)->GetValue();
    MarkSettingsAsCustom();
    UpdatePreview();
    UpdateAllControls();
}

void KestrelSetupDialog::OnSelectTrackPopupChanged()
{
    MarkSettingsAsCustom();
    Options().mHDRMode =
        SelectedIndexOr(*GetActiveSubViewBuilder().GetControl<UI_Popup>(kTrackPopupID), Options().mHDRMode);
    // Fetches the blend kept for the new mode before the preview is rendered. If simple blend was
    // left at 0.5 and the other mode keeps 0.2, switching writes 0.2 to the record, and switching
    // back writes 0.5.
    UpdateHDRBlendControls();
    UpdatePreview();
}

void KestrelSetupDialog::OnBlendSliderChanged()
{
    MarkSettingsAsCustom();
    SetHDRBlend(static_cast<float>(GetActiveSubViewBuilder().GetControl<UI_Slider>(kBlendSliderID)->GetValue()));
}

void KestrelSetupDialog::OnBlendNumberEditChanged()
{
    const double typed = GetActiveSubViewBuilder().GetControl<UI_HotTextNumber>(kBlendNumberEditID)->GetValue();
    // A typed number is limited to the range here, then SetHDRBlend writes it back to both
    // controls, so the field shows the value that was actually stored.
    SetHDRBlend(kHDRBlendRange.Clamp(static_cast<float>(typed)));
}

void KestrelSetupDialog::OnDebayerDetailPopupChanged()
{
    MarkSettingsAsCustom();
    Settings().mDebayerDetail = SelectedIndexOr(*GetActiveSubViewBuilder().GetControl<UI_Popup>(kDebayerDetailPopupID),
                                                Settings().mDebayerDetail);
    UpdatePreview();
}

} // namespace Kestrel::Dialog
