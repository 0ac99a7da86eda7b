#include "KestrelSetupDialog.h"

#include "ClipSettings.h"
#include "Kiln/File.h"
#include "Kiln/Paths.h"
#include "PresetFile.h"
#include "SaneRecord.h"
#include "velacore/FileUtils.h"
#include "velaui/Dialogs.h"

namespace Kestrel::Dialog {

using namespace velacore;
using namespace velaui::dialogs;
using config::Localize;
using KestrelClient::kPresetAsShot;
using KestrelClient::kPresetCustom;
namespace FileUtils = utility::FileUtils;

namespace {

constexpr int kLongestPresetName = 2048;

template <class Predicate>
std::optional<UI_Popup::Index> FindFileItem(const UI_Popup& inPopup, Predicate inMatches)
{
    for (UI_Popup::Index item = kPresetItemFirstFile; item < inPopup.Size(); ++item)
        if (inMatches(inPopup.GetItemText(item)))
            return item;
    return std::nullopt;
}

/// The item that a typed name means: one of that spelling, or else one that differs only in letter case.
std::optional<UI_Popup::Index> FindItemForName(const UI_Popup& inPopup, UTF16View inName)
{
    if (const auto exact = FindFileItem(inPopup, [&](UTF16View inText) { return inText == inName; }))
        return exact;
    return FindFileItem(inPopup, [&](UTF16View inText) { return EqualsIgnoringASCIICase(inText, inName); });
}

/// Asks until the name is one that cannot lead out of the presets folder. Nothing when the user cancels.
std::optional<UTF16String> AskForPresetName()
{
    for (;;)
    {
        auto name = SimpleInputBox(
            Localize("$$$/TesseraUI/KestrelSetupDialog/GetFilenameTitle=Choose Name"),
            Localize("$$$/TesseraUI/KestrelSetupDialog/GetFilenameLabel=Please name this preset:"), kLongestPresetName);
        if (!name || FileUtils::IsValidFileName(*name))
            return name;

        SimpleErrorMessageBox(
            Localize("$$$/TesseraUI/KestrelSetupDialog/InvalidPresetTitle=Invalid preset name"),
            Localize("$$$/TesseraUI/KestrelSetupDialog/BadFilenameString=A preset name cannot contain "
                     "any of the following characters:^n^L / : * ? \" < > |"));
    }
}

/// A LUT that the camera recorded is switched on with them, and must not be taken for the one that was chosen last.
void TakeAsShotSettings(const VireoSDK::Clip& inClip, ImportOptions& ioOptions)
{
    ioOptions.mImageSettings = GetAsShotImageSettings(inClip);
    if (LutName::Of(ioOptions.mImageSettings.mLutHandle))
        NameLutInRecord(inClip, ioOptions.mImageSettings.mLutHandle, ioOptions);
}

bool ConfirmOverwrite(const UTF16String& inPath)
{
    const UTF16String body =
        inPath + Localize("$$$/TesseraUI/KestrelSetupDialog/FileExistsBody= already exists on Disk. "
                          "Would you like to overwrite it?");
    return Messagebox(Localize("$$$/TesseraUI/KestrelSetupDialog/FileExistsTitle=File Exists Error"), body) ==
           MessageboxAnswer::Yes;
}

} // namespace

void KestrelSetupDialog::PopulatePresetPopup()
{
    if (FileUtils::EnsureDirectoryExists(mDataExchange->mPresetsFolder))
        for (const UTF16String& path : Kiln::Directory(mDataExchange->mPresetsFolder).GetContainedFilePaths())
            if (path.ends_with(kPresetExtension) && ReadPresetFile(path, /*inValidateOnly=*/true))
                mPresetPopup->AddItem(Kiln::PathUtils::GetFilePart(path));
    SelectCurrentPresetInPopup();
}

/// A name that no file has counts as "Custom".
UI_Popup::Index KestrelSetupDialog::FindCurrentPresetItem() const
{
    const auto& field = Options().mPresetName;
    const UTF16String name = field.Get();
    if (name == kPresetAsShot || name == kPresetCustom)
        return name == kPresetAsShot ? kPresetItemAsShot : kPresetItemCustom;
    return FindFileItem(*mPresetPopup, [&](UTF16View inText) { return field.Cut(inText) == name; })
        .value_or(kPresetItemCustom);
}

void KestrelSetupDialog::SelectCurrentPresetInPopup()
{
    mPresetPopup->SetValue(FindCurrentPresetItem());
}

UTF16String KestrelSetupDialog::GetPresetPath(UTF16View inName) const
{
    return UTF16String(mDataExchange->mPresetsFolder).append(inName).append(kPresetExtension);
}

/// The settings stay as they were, and so does the choice in the popup.
void KestrelSetupDialog::ReportUnusablePreset(UTF16View inName)
{
    SelectCurrentPresetInPopup();
    SimpleErrorMessageBox(Localize("$$$/TesseraUI/KestrelSetupDialog/LoadPreset=Load Preset"),
                          u"\"" + UTF16String(inName) + u"\"" +
                              Localize("$$$/TesseraUI/KestrelSetupDialog/PresetUnusableBody= cannot be read, or its "
                                       "settings are damaged. The settings are unchanged."));
}

/// Listing looks only at the file's form: a preset with damaged settings is listed, and refused when it is chosen.
/// One that was made on another clip may name a track that this one lacks: that is no damage.
bool KestrelSetupDialog::ReadPresetFile(UTF16View inPath, bool inValidateOnly)
{
    std::optional<ImportOptions> preset = LoadPreset(inPath);
    if (!preset || inValidateOnly)
        return preset.has_value();
    if (!IsSaneForSomeClip(*preset))
        return false;

    // These are facts of the clip, not part of a look.
    preset->mTrackCount = Options().mTrackCount;
    preset->mOriginalWidth = Options().mOriginalWidth;
    preset->mOriginalHeight = Options().mOriginalHeight;
    // Only its HDR mode can still be wrong here, and it takes the clip's own. Numbers beyond the controls are kept,
    // as those of a stored record are: the controls show their ends, and the SDK develops no more than that.
    MakeSaneRecord(mDataExchange->mClip, *preset);
    Options() = *preset;
    KeepBlendOfRecord();
    return true;
}

bool KestrelSetupDialog::WritePresetFile(const UTF16String& inPath) const
{
    if (FileUtils::FileOrDirExists(inPath) && !ConfirmOverwrite(inPath))
        return false;

    const Result result = StorePreset(inPath, Options());
    if (ResultFailed(result))
        SimpleErrorMessageBox(Localize("$$$/TesseraUI/KestrelSetupDialog/SavePreset=Save Preset"),
                              inPath +
                                  Localize("$$$/TesseraUI/KestrelSetupDialog/SaveFailedBody= could not be written: ") +
                                  UTF8ToUTF16(Kiln::DescribeFileResult(result)));
    return !ResultFailed(result);
}

void KestrelSetupDialog::TakeCustomSettingsSnapshot()
{
    mCustomSettingsSnapshot = {Settings(), Options().mLutPath};
}

void KestrelSetupDialog::OnPresetPopupChanged()
{
    const UI_Popup::Index item = mPresetPopup->GetValue();
    const UTF16String name = mPresetPopup->GetItemText(item);
    if (item != kPresetItemCustom && FindCurrentPresetItem() == kPresetItemCustom)
        TakeCustomSettingsSnapshot();

    if (item == kPresetItemAsShot)
    {
        if (mDataExchange->mClip)
            TakeAsShotSettings(*mDataExchange->mClip, Options());
        Options().mPresetName.Set(kPresetAsShot);
    }
    else if (item == kPresetItemCustom)
    {
        Settings() = mCustomSettingsSnapshot.mImageSettings;
        Options().mLutPath = mCustomSettingsSnapshot.mLutPath;
        Options().mPresetName.Set(kPresetCustom);
    }
    else if (item >= kPresetItemFirstFile)
    {
        if (ReadPresetFile(GetPresetPath(name), /*inValidateOnly=*/false))
            Options().mPresetName.Set(name);
        else
            ReportUnusablePreset(name);
    }
    else // The separator.
    {
        SelectCurrentPresetInPopup();
    }
    UpdateAllControls();
    UpdatePreview();
}

void KestrelSetupDialog::OnSavePresetButton()
{
    while (const std::optional<UTF16String> typed = AskForPresetName())
    {
        const std::optional<UI_Popup::Index> existing = FindItemForName(*mPresetPopup, *typed);
        const UTF16String name = existing ? mPresetPopup->GetItemText(*existing) : *typed;
        if (WritePresetFile(GetPresetPath(name)))
        {
            mPresetPopup->SetValue(existing ? *existing : mPresetPopup->AddItem(name));
            OnPresetPopupChanged();
            return;
        }
    }
}

} // namespace Kestrel::Dialog
