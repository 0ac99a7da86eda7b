// The two popups outside the sections: the timecode, and the image pipeline.

#include "KestrelSetupDialog.h"

namespace Kestrel::Dialog {

using namespace KestrelClient;

void KestrelSetupDialog::UpdateTimecodePopup()
{
    mTimecodePopup->SetValue(Options().mTimecodePreference);
}

void KestrelSetupDialog::OnTimecodePopupChanged()
{
    Options().mTimecodePreference = SelectedIndexOr(*mTimecodePopup, Options().mTimecodePreference);
    UpdatePreview();
}

void KestrelSetupDialog::UpdateColorVersionPopup()
{
    SelectPipeline(Settings().mColorVersion >= kColorVersionVPP2 ? kPipelineVPP2 : kPipelineLegacy);
}

/// A clip that needs VPP2 offers no way to Legacy, but a Legacy record or preset on it needs a way back.
void KestrelSetupDialog::SelectPipeline(PipelineItem inItem)
{
    const ClipPtr& clip = mDataExchange->mClip;
    const bool clipNeedsVPP2 = clip && clip->GetMinimumColorVersion() >= kColorVersionVPP2;
    mVPPVersionPopup->SetValue(inItem);
    mVPPVersionPopup->SetDisabled(clipNeedsVPP2 && inItem == kPipelineVPP2);
}

void KestrelSetupDialog::OnVPPVersionPopupChanged()
{
    MarkSettingsAsCustom();
    Settings().mColorVersion = IsVPP2Active() ? kColorVersionVPP2 : GetChosenLegacyVersion();
    ApplyColorSpaceFromPopups();
    ApplyGammaCurveFromPopups();
    UpdatePreview();
    UpdateAllControls();
}

} // namespace Kestrel::Dialog
