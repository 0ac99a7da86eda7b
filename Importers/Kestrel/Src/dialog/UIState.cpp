/*
 * Moves the dialog's section, curve and histogram choices between its controls and a UIStateFile.
 * Saving reads the legacy tree's section views, and restoring feeds the same array back to them in
 * the same order.
 */
#include "KestrelSetupDialog.h"

#include "UIStateFile.h"

namespace Kestrel::Dialog {

void KestrelSetupDialog::SaveUIState() const
{
    // In this mode nothing is written, so an earlier file keeps its contents.
    if (mWhiteBalanceMode)
        return;

    UIStateFile state;
    for (std::size_t section = 0; section < state.mLegacySectionOpened.size(); ++section)
        state.mLegacySectionOpened[section] = mLegacyControls.mSectionViews.at(section)->GetOpened();
    state.mCurveChannel = static_cast<std::uint8_t>(mCurveRadioGroup->GetIndex());
    state.mHistogramMode =
        static_cast<std::uint8_t>(GetDialogControl<UI_RadioGroup>(kHistogramRadioGroupID)->GetIndex());
    WriteUIStateFile(state);
}

void KestrelSetupDialog::RestoreUIState()
{
    UIStateFile state;
    // When nothing can be read, the defaults stay in place and are applied like saved values.
    ReadUIStateFile(state);

    for (std::size_t section = 0; section < state.mLegacySectionOpened.size(); ++section)
        mLegacyControls.mSectionViews.at(section)->SetOpened(state.mLegacySectionOpened[section] != 0);
    // The VPP2 tree's decoding section follows entry 0, the state of the first legacy section.
    mVPP2Controls.mBuilder->GetControl<UI_SectionView>(kDecodingGroupSectionViewID)
        ->SetOpened(state.mLegacySectionOpened.front() != 0);

    // The byte comes from disk, so a number past the last channel is ignored.
    if (state.mCurveChannel < kCurveChannelCount)
    {
        mCurveRadioGroup->SetIndex(state.mCurveChannel);
        OnCurveRadioGroupChanged();
    }
    if (state.mHistogramMode < HistogramView::kModeCount && !mLargeLayout)
        GetDialogControl<UI_RadioGroup>(kHistogramRadioGroupID)->SetIndex(state.mHistogramMode);
}

} // namespace Kestrel::Dialog
