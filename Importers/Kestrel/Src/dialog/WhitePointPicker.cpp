/*
 * Lets the user pick a white point by clicking in the preview. The button arms the active control
 * tree; the next mouse event in the preview then starts a MouseCapture, which ends at a left click
 * or a key and disarms both trees. A click inside the picture goes on to SampleWhitePoint, which
 * asks the clip for new settings and puts them in the record. The armed flag, not the button's own
 * value, decides whether a pick is under way.
 */
#include "KestrelSetupDialog.h"

#include "ClipSettings.h"
#include "KestrelResources.h"
#include "SettingsConversion.h"
#include "velaui/NodeManager.h"

namespace Kestrel::Dialog {

using namespace velaui::ui;
using velaui::utility::Cursor;

/// Follows the pointer while a picker is armed, until a click, Escape or Space.
class KestrelSetupDialog::MouseCapture final : public InputCapture
{
public:
    explicit MouseCapture(KestrelSetupDialog& ioDialog)
        : InputCapture(ioDialog.mPreviewSubView, Ends::OnRequest), mDialog(ioDialog)
    {
    }

    void DoPointerEvent(const MouseEvent& inEvent) override
    {
        // Empty when the pointer is outside the picture, which gives the default cursor and makes
        // a click end the pick without sampling.
        const auto point = mDialog.mPreviewSubView->ToPicturePoint(inEvent.mPosition);
        velaui::utility::GetResourceManager().SetCursor(point ? Cursor::Sampler : Cursor::Default);
        if (!inEvent.IsLeftButtonSingleDown())
            return;

        // The capture ends and the pickers are disarmed before sampling, so a sample that fails
        // still leaves the dialog out of picking mode.
        Finish();
        if (point)
            mDialog.SampleWhitePoint(*point);
    }

    bool DoKeyboardEvent(const KeyboardEvent& inEvent) override
    {
        if (inEvent.mKeyCode == KeyCode::Escape || inEvent.mKeyCode == KeyCode::Space)
            Finish();
        // While the capture lasts every key counts as handled, not just the two that end it.
        return true;
    }

private:
    void Finish()
    {
        EndInputCapture();
        mDialog.DisarmPickers();
    }

    KestrelSetupDialog& mDialog; ///< Its window ends the capture when it closes.
};

void KestrelSetupDialog::InitWhitePointButton(ControlSet& ioTree, Ref<UI_PictureButton> inButton)
{
    inButton->SetImageSupplyFunction(Bind(&KestrelSetupDialog::OnWhitePointButtonPictureSupply));
    inButton->NotifyWhenChanged(Bind(&KestrelSetupDialog::OnSetWhitePointButton));
    inButton->SetSpringLoaded(false);
    inButton->SetDisplayBorderAlways(true);
    ioTree.mSetWhitePointButton = std::move(inButton);
}

void KestrelSetupDialog::OnSetWhitePointButton()
{
    ActiveControls().mPickerArmed = !ActiveControls().mPickerArmed;
}

// Clears both trees, not just the active one, so that no flag stays armed in the tree that is out
// of sight. A tree whose button has not been set up yet has only its flag cleared.
void KestrelSetupDialog::DisarmPickers()
{
    for (ControlSet* tree : BothTrees())
    {
        tree->mPickerArmed = false;
        if (tree->mSetWhitePointButton)
            tree->mSetWhitePointButton->SetValue(false);
    }
}

void KestrelSetupDialog::OnWhitePointButtonPictureSupply(UI_PictureSupplyMessage& ioMessage)
{
    // The lit picture stays for as long as the picker is armed, even when the button is not held
    // down.
    const bool isOn = ioMessage.IsPressed() || ActiveControls().mPickerArmed;
    std::string name = isOn ? "SP_Sampler_Lg_S_D" : "SP_Sampler_Lg_N_D";
    // The scale suffix becomes part of the name, so each scale is a resource and a cache entry of
    // its own.
    ioMessage.SetImage(LoadIconImage(name.append(ioMessage.GetScaleSuffix())));
}

velaui::penwork::ImagePtr KestrelSetupDialog::LoadIconImage(const std::string& inName)
{
    // The module is read only when the cache has no such image. A resource that cannot be found
    // adds nothing, so the next request tries again.
    if (std::vector<char> png; !mIconCache.GetImage(inName) &&
                               velacore::utility::GetBinaryFromModule(GetThisModuleHandle(), inName, "png", png))
        mIconCache.AddImage(inName, GetDrawSupplier()->NewImageFromPNG(png));
    return mIconCache.GetImage(inName);
}

/// The capture is then handed this very event, so one click picks even when no move came before it.
bool KestrelSetupDialog::OnPreviewMouseEvent()
{
    if (!ActiveControls().mPickerArmed)
        return false;
    ActiveControls().mSetWhitePointButton->SetValue(true);
    UI_NodeManager::Get().BeginInputCapture(std::make_shared<MouseCapture>(*this));
    return true;
}

/// Escape is the picker's from the moment it is armed, not only once the pointer has been captured.
bool KestrelSetupDialog::DoKeyboardEvent(const KeyboardEvent& inEvent)
{
    if (inEvent.mKeyCode != KeyCode::Escape || !ActiveControls().mPickerArmed)
        return false;
    DisarmPickers();
    return true;
}

void KestrelSetupDialog::SampleWhitePoint(PointT<float> inPoint)
{
    const ClipPtr& clip = mDataExchange->mClip;
    if (!clip)
        return;

    // Positions are fractions of the picture's height, so a flip is 1 minus y: a click at 0.25 in
    // an upside-down picture samples the SDK's picture at 0.75.
    const float y = IsDevelopedFlipped(*clip, Options()) ? 1 - inPoint.mY : inPoint.mY;
    SdkImageProcessingSettings settings = SDKSettingsFromImportOptions(Settings());
    // The current settings go in and come back adjusted. The record is replaced only on success,
    // so a failed sample changes neither the settings nor the controls.
    if (clip->GetWhiteBalanceAtPoint(settings, GetCurrentFrame(), inPoint.mX, y) != VireoSDK::kStatusOK)
        return;

    Settings() = ImportOptionsFromSDKSettings(settings);
    UpdateAllControls();
    UpdatePreview();
    MarkSettingsAsCustom();
}

} // namespace Kestrel::Dialog
