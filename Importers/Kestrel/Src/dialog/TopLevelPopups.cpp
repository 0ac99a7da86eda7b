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
    SelectPipeline(Settings().mColorVersion >= kColorVersionIPP2 ? kPipelineIPP2 : kPipelineLegacy);
}

/// A clip that needs IPP2 offers no way to Legacy, but a Legacy record or preset on it needs a way back.
void KestrelSetupDialog::SelectPipeline(PipelineItem inItem)
{
    const ClipPtr& clip = mDataExchange->mClip;
    const bool clipNeedsIPP2 = clip && clip->GetMinimumColorVersion() >= kColorVersionIPP2;
    mIPPVersionPopup->SetValue(inItem);
    mIPPVersionPopup->SetDisabled(clipNeedsIPP2 && inItem == kPipelineIPP2);
}

void KestrelSetupDialog::OnIPPVersionPopupChanged()
{
    MarkSettingsAsCustom();
    Settings().mColorVersion = IsIPP2Active() ? kColorVersionIPP2 : GetChosenLegacyVersion();
    ApplyColorSpaceFromPopups();
    ApplyGammaCurveFromPopups();
    UpdatePreview();
    UpdateAllControls();
}

} // namespace Kestrel::Dialog
