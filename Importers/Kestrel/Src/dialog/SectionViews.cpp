/*
 * Stacks the collapsible sections of the active control tree from top to bottom and sizes the
 * scroll area to match. Each section's opened-state callback leads to RelayoutSectionViews, and so
 * does ShowActiveTree after it has swapped the visible tree. A hidden tree is not laid out until
 * it is shown.
 */
#include "KestrelSetupDialog.h"

#include "velaui/Skins.h"

namespace Kestrel::Dialog {
namespace {

using velaui::ui::Coordinates;

// The order of the IDs is the order on screen, since the layout walks the sections as they were
// collected.
constexpr std::string_view kLegacySectionIDs[] = {
    kDecodingGroupSectionViewID,   "kWhiteBalanceSectionViewID", "kColorSettingsSectionViewID",
    "kCurveSettingsSectionViewID", "kLiftSettingsSectionViewID", "kGammaSettingsSectionViewID",
    "kGainSettingsSectionViewID",
};

constexpr std::string_view kVPP2SectionIDs[] = {
    "kDemosaicGroupSectionViewID",   kDecodingGroupSectionViewID,       "kPrimarySectionViewID",
    "k3DLUTGroupSectionViewID",      "kColorDecisionListSectionViewID", "kCurvesAndContrastSectionViewID",
    "kOutputTransformSectionViewID",
};

constexpr float kTopMargin = 4;
constexpr float kBottomMargin = 20;

} // namespace

void KestrelSetupDialog::SetupCallbacksForSectionViews()
{
    const auto collect = [this](ControlSet& ioTree, std::span<const std::string_view> inIDs) {
        for (const std::string_view id : inIDs)
        {
            // Each tree searches its own builder, so an ID that stands in both lists yields two
            // separate views.
            ioTree.mSectionViews.push_back(ioTree.mBuilder->GetControl<UI_SectionView>(id));
            ioTree.mSectionViews.back()->AddOpenedStateChangedCallback(Bind(&KestrelSetupDialog::RelayoutSectionViews));
        }
    };
    collect(mLegacyControls, kLegacySectionIDs);
    collect(mVPP2Controls, kVPP2SectionIDs);
}

void KestrelSetupDialog::RelayoutSectionViews()
{
    // Read once, at the first layout, and kept for the life of the process.
    static const float kSpacing = velaui::skins::IsRunningV7OrBeyond() ? 12 : 4;

    float y = kTopMargin;
    for (const auto& section : ActiveControls().mSectionViews)
    {
        RectT<float> rect = section->UI_GetLocalRectF(Coordinates::Parent);
        rect.mTop = y;
        // A closed section keeps its full rectangle but advances y by its header alone. With
        // spacing 12, an open section of height 100 and a closed one with a header of 20 start at
        // 4 and 116; y ends at 148, and the content is 168 high.
        y += (section->GetOpened() ? rect.mHeight : section->GetHeaderHeight()) + kSpacing;
        section->UI_SetLocalRectF(rect);
    }

    mScrollView->SetContentRectF({0, 0, std::max(mScrollView->GetViewableRectF().mWidth, 0.0f), y + kBottomMargin});
    mScrollView->Update();
}

void KestrelSetupDialog::ShowActiveTree()
{
    for (const ControlSet* tree : BothTrees())
    {
        const bool isActive = tree == &ActiveControls();
        tree->mBuilder->GetRootNode()->UI_Show(isActive);
        if (!isActive && tree->mPickerArmed)
            DisarmPickers(); // Out of sight, it would capture the pointer for a click that can never pick.
    }
    RelayoutSectionViews();
}

} // namespace Kestrel::Dialog
