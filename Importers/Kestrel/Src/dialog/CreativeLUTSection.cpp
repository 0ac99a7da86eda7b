#include "KestrelSetupDialog.h"

#include "ClipSettings.h"
#include "Kiln/Paths.h"
#include "velaui/Dialogs.h"

namespace Kestrel::Dialog {

using namespace velacore;
using namespace velaui::dialogs;
using config::Localize;
using Kiln::PathUtils::GetFullFilePart;

namespace {

enum LutItem
{
    kLutItemNoFile,
    kLutItemBrowse,
    kLutItemFirstAdded,
};

constexpr UTF16View kSidecarEntry = u"SideCarLut";
constexpr std::string_view kNoFilePath = "$$$/TesseraUI/KestrelSetupDialog/CreativeLUTNoFilePath=No File Path";
constexpr std::string_view kBrowseTitle = "$$$/Tessera/QXFilters/QXHuelith/DialogZRDLUTCaption=Select a LUT";
constexpr std::string_view kNotLoaded = "$$$/TesseraUI/KestrelSetupDialog/CreativeLUTNotLoaded= (not loaded)";

/// An entry's name without the mark of a LUT that is not loaded.
UTF16String Unmarked(UTF16View inName)
{
    const UTF16String mark = Localize(kNotLoaded);
    return UTF16String(inName.ends_with(mark) ? inName.substr(0, inName.size() - mark.size()) : inName);
}

/// The name popup and the path popup as the one list of choices that they are.
class LutChoices
{
public:
    explicit LutChoices(const VPP2ControlSet& inTree)
        : mNames(*inTree.mCreativeLUTFileName), mPaths(*inTree.mCreativeLUTFilePath)
    {
    }

    std::optional<UI_Popup::Index> Find(UTF16View inPath) const
    {
        for (UI_Popup::Index item = kLutItemFirstAdded; item < mPaths.Size(); ++item)
            if (mPaths.GetItemText(item) == inPath)
                return item;
        return std::nullopt;
    }

    UI_Popup::Index FindOrAddFile(UTF16View inPath) const
    {
        const auto item = Find(inPath);
        return item ? *item : Add(GetFullFilePart(inPath), inPath);
    }

    /// Makes the sidecar's entry that of this LUT, or of none.
    void SetSidecarEntry(const std::optional<UTF16String>& inName) const
    {
        const auto item = Find(kSidecarEntry);
        if (item && inName && GetFullFilePart(Unmarked(mNames.GetItemText(*item))) == GetFullFilePart(*inName))
            return;
        if (item)
            Remove(*item);
        if (inName)
            Add(*inName, kSidecarEntry);
    }

    void RemoveAddedEntries() const
    {
        while (mNames.Size() > kLutItemFirstAdded)
            Remove(kLutItemFirstAdded);
    }

    void Select(UI_Popup::Index inItem) const
    {
        mNames.SetValue(inItem);
        mPaths.SetValue(inItem);
    }

    /// Marks the name of the selected LUT, or takes the mark away.
    void MarkSelected(bool inIsNotLoaded) const
    {
        const UI_Popup::Index item = mNames.GetValue();
        if (item < kLutItemFirstAdded)
            return;
        const UTF16String name = Unmarked(mNames.GetItemText(item));
        const UTF16String shown = inIsNotLoaded ? name + Localize(kNotLoaded) : name;
        if (shown == mNames.GetItemText(item))
            return;

        // A popup cannot rename an entry: this one and those after it are added again, in their order.
        std::vector<std::pair<UTF16String, UTF16String>> entries;
        for (UI_Popup::Index entry = item; entry < mNames.Size(); ++entry)
            entries.emplace_back(entry == item ? shown : mNames.GetItemText(entry), mPaths.GetItemText(entry));
        while (mNames.Size() > item)
            Remove(item);
        for (const auto& [entryName, path] : entries)
            Add(entryName, path);
        Select(item);
    }

private:
    UI_Popup::Index Add(UTF16View inName, UTF16View inPath) const
    {
        mNames.AddItem(inName);
        return mPaths.AddItem(inPath);
    }

    void Remove(UI_Popup::Index inItem) const
    {
        mNames.RemoveItem(inItem);
        mPaths.RemoveItem(inItem);
    }

    UI_Popup& mNames;
    UI_Popup& mPaths;
};

bool BrowseForLUTFile(UTF16String& outPath)
{
    OS_FileOpenDialog dialog({{Localize("$$$/Tessera/QXFilters/QXHuelith/ZRDLUTs=LUTs"), u"cube"}});
    dialog.SetWindowTitle(Localize(kBrowseTitle));
    if (dialog.RunModal() != FileDialogResult::Chosen)
        return false;
    outPath = dialog.GetFile();
    return true;
}

/// Nothing when the user cancels, or chooses a file that the record cannot name or the SDK cannot read.
std::optional<UTF16String> BrowseForUsableLUT()
{
    UTF16String path;
    if (!BrowseForLUTFile(path) || path.empty())
        return std::nullopt;

    const std::string utf8Path = UTF16ToUTF8(path);
    if (!decltype(ImportOptions::mLutPath)::Fits(utf8Path))
        return std::nullopt;
    if (VireoSDK::LoadLutFile(utf8Path.c_str(), 0) != 0)
        return path;

    SimpleErrorMessageBox(Localize(kBrowseTitle),
                          path + Localize("$$$/TesseraUI/KestrelSetupDialog/BadLUTBody= cannot be read as a LUT."));
    return std::nullopt;
}

} // namespace

/// The LUT of the clip's sidecar as that is now. The record's handle will not do: it may be another process's.
std::optional<UTF16String> KestrelSetupDialog::GetSidecarLUTName() const
{
    const ClipPtr& clip = mDataExchange->mClip;
    const LutName lut = LutName::Of(clip ? LoadLutForPath(*clip, KestrelClient::kSidecarLutPath) : 0);
    return lut ? std::optional(UTF8ToUTF16(lut.mName)) : std::nullopt;
}

/// Lists the sidecar's LUT and the record's file, and selects the one that a decode applies.
void KestrelSetupDialog::PopulateCreativeLUTPopup()
{
    const LutChoices choices(mVPP2Controls);
    choices.SetSidecarEntry(GetSidecarLUTName());

    // A record without a path is developed with its handle.
    const LutName applied = LutName::Of(mDataExchange->mClip ? GetAppliedLut(*mDataExchange->mClip, Options()) : 0);
    const std::string_view storedPath = Options().mLutPath.GetPath();
    const UTF16String path = UTF8ToUTF16(storedPath.empty() ? applied.AsLutPath() : storedPath);

    UI_Popup::Index item = kLutItemNoFile;
    if (path == kSidecarEntry)
        item = choices.Find(kSidecarEntry).value_or(kLutItemNoFile);
    else if (!path.empty() && path != Localize(kNoFilePath))
        item = choices.FindOrAddFile(path);
    choices.Select(applied ? item : UI_Popup::Index{kLutItemNoFile});
}

/// After a reset: when the clip's own settings have a LUT switched on, it becomes the record's and the only one listed.
void KestrelSetupDialog::SelectSidecarLUT()
{
    const std::optional<UTF16String> name = GetSidecarLUTName();
    if (!name || !Settings().mLutEnabled)
        return;

    const LutChoices choices(mVPP2Controls);
    choices.RemoveAddedEntries();
    choices.SetSidecarEntry(GetFullFilePart(*name));
    choices.Select(kLutItemFirstAdded);
    Options().mLutPath.SetPath(KestrelClient::kSidecarLutPath);
}

/// After each preview: a LUT that went missing or broke while the dialog is open shows as not loaded, without a box
/// for every preview. The white-balance layout has no LUT section.
void KestrelSetupDialog::ShowWhetherLUTIsDropped(bool inIsDropped)
{
    if (mVPP2Controls.mCreativeLUTFileName && mVPP2Controls.mCreativeLUTFilePath)
        LutChoices(mVPP2Controls).MarkSelected(inIsDropped);
}

void KestrelSetupDialog::OnCreativeLUTPopupChanged()
{
    const LutChoices choices(mVPP2Controls);
    const UI_Popup& paths = *mVPP2Controls.mCreativeLUTFilePath;

    UI_Popup::Index item = mVPP2Controls.mCreativeLUTFileName->GetValue();

    // "No File" also shows for a LUT that is switched on but cannot be loaded, and choosing it is the way to be rid
    // of that one. Any other entry that is chosen again changes nothing.
    if (item == paths.GetValue() && (item != kLutItemNoFile || !Settings().mLutEnabled))
        return;

    if (item == kLutItemBrowse)
    {
        const std::optional<UTF16String> path = BrowseForUsableLUT();
        item = path ? choices.FindOrAddFile(*path) : UI_Popup::kNoSelection;
    }
    if (item == UI_Popup::kNoSelection)
    {
        choices.Select(paths.GetValue()); // The path popup is still on the previous entry.
        return;
    }

    MarkSettingsAsCustom();
    choices.Select(item);
    Options().mLutPath.SetPath(UTF16ToUTF8(paths.GetItemText(item)));
    Settings().mLutEnabled = item != kLutItemNoFile;
    UpdatePreview();
}

} // namespace Kestrel::Dialog
