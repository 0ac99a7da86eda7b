// "Reload from VMD" and "Save to VMD".

#include "KestrelSetupDialog.h"

#include "ClipSettings.h"
#include "SidecarSettings.h"
#include "velaui/Dialogs.h"

namespace Kestrel::Dialog {

using velacore::config::Localize;

void KestrelSetupDialog::OnResetButton()
{
    // A clip of its own, so that the settings are those of the files as they are at this moment.
    const ClipPtr clip = LoadThreadSafeClip(ClipInfo().mPath.GetPath());
    if (clip->GetStatus() != VireoSDK::kStatusOK)
        return;
    if (const auto refusal = CheckReloadFromSidecar(clip))
    {
        velaui::dialogs::SimpleErrorMessageBox(Localize("$$$/TesseraUI/KestrelSetupDialog/ReloadVMD=Reload from VMD"),
                                               *refusal);
        return;
    }

    UpdateHDRSettingsFromVMD(clip, Options());
    KeepBlendOfRecord();
    Settings() = mDataExchange->mClipDefaultSettings = GetDefaultImageSettings(*clip);
    Options().mPresetName.Set(KestrelClient::kPresetCustom);
    mPresetPopup->SetValue(kPresetItemCustom);

    SelectSidecarLUT();
    UpdateAllControls();
    UpdatePreview();
}

void KestrelSetupDialog::OnSaveVMDButton()
{
    if (!mDataExchange->mClip)
        return;

    // A save that fails has written nothing, so the LUT entries stay those of the sidecar as it was.
    if (const auto failure = SaveToSidecar(mDataExchange->mClip, Options()))
        velaui::dialogs::SimpleErrorMessageBox(Localize("$$$/TesseraUI/KestrelSetupDialog/SaveVMD=Save to VMD"),
                                               *failure);
    else
        PopulateCreativeLUTPopup(); // The sidecar's entry may stand for another LUT now.
}

} // namespace Kestrel::Dialog
