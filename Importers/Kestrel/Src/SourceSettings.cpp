/*
 * Reads, resets, saves and edits the import options that the host stores for a clip. The options
 * lie as packed records in the host's memory, either in a buffer of their own or inside a command
 * block. Both handlers edit a copy through EditInDialog and write it back only if the user did not
 * cancel. The dialog gets its preview frames from this same instance.
 */
#include "Kestrel.h"

#include "ClipSettings.h"
#include "RunSetupDialog.h"
#include "SaneRecord.h"
#include "SidecarSettings.h"
#include "velacore/FileUtils.h"

namespace Kestrel {
namespace {

using KestrelClient::ZenoR3FileClient;

/// One of the importer's packed records inside the host's command block.
template <class Record>
Record& As(std::byte (&ioBytes)[sizeof(Record)])
{
    // The array bound in the parameter already rejects a block of the wrong size at compile time.
    // An alignment of one means that the record may start at any byte.
    static_assert(alignof(Record) == 1);
    return *reinterpret_cast<Record*>(ioBytes);
}

velacore::UTF16String GetPresetsFolder()
{
    using velacore::utility::FileUtils::AddTrailingSlash;
    return AddTrailingSlash(velacore::filesupport::commondirs::VELASharedDocumentsDir()) + AddTrailingSlash(u"Red");
}

/// The result code cannot say why; the host's log can.
int AnswerAndLog(const std::optional<velacore::UTF16String>& inFailure)
{
    // The exception is built only to carry the text to the log and is not thrown. An empty
    // optional means success.
    if (inFailure)
        velacore::logging::LogException(velacore::config::vela_exception(velacore::UTF16ToUTF8(*inFailure)),
                                        "Kestrel::Kestrel::OnPerformSourceSettingsCommand");
    return inFailure ? imFailed : imDone;
}

/// Changes nothing when the clip's settings cannot be taken, and says why.
std::optional<velacore::UTF16String> ResetToClipSettings(const ClipPtr& inClip, imSourceSettingsBlock& ioBlock)
{
    // Must come before the first write, so that a refusal leaves the block as it was.
    if (auto refusal = CheckReloadFromSidecar(inClip))
        return refusal;

    auto& options = As<ImportOptions>(ioBlock.mOptions);
    const ImageSettings defaults = GetDefaultImageSettings(*inClip);

    const LutName lut = LutName::Of(defaults.mLutHandle);
    // Any other LUT leaves the block's name alone and is handled by NameLutInRecord below.
    if (!lut || lut.IsSidecarLut())
        ioBlock.mLutName.Set(lut.mName);

    UpdateHDRSettingsFromVMD(inClip, options);
    // Assigned as a whole before the LUT is named, so that the assignment cannot undo the naming.
    // The rest of the record is not rebuilt from defaults, as FillCommandBlock does.
    options.mImageSettings = defaults;
    NameLutInRecord(*inClip, defaults.mLutHandle, options);
    return std::nullopt;
}

void FillCommandBlock(const VireoSDK::Clip& inClip, const ZenoR3FileClient& inInfo, imSourceSettingsBlock& ioBlock)
{
    auto& options = As<ImportOptions>(ioBlock.mOptions);
    const ImageSettings asShot = GetAsShotImageSettings(inClip);
    As<ZenoR3FileClient>(ioBlock.mClipInfo) = inInfo;
    As<ImageSettings>(ioBlock.mAsShotSettings) = asShot;
    // Replaces the whole record, so it has to come before NameLutInRecord writes into it.
    options = MakeDefaultImportOptions(inClip);

    if (const LutName lut = LutName::Of(asShot.mLutHandle); lut.IsSidecarLut())
        ioBlock.mLutName.Set(lut.mName);
    else if (lut)
        NameLutInRecord(inClip, asShot.mLutHandle, options);
}

} // namespace

int Kestrel::OnGetInstancePrefs(imGetInstancePrefsRec& ioRecord) const
{
    if (!AcquireSDK())
        return imFailed;
    // The host can ask twice: without a buffer it learns the size, with one it gets the options. A
    // larger buffer than needed is accepted.
    if (!ioRecord.mOptions)
    {
        ioRecord.mOptionsSize = sizeof(ImportOptions);
        return imDone;
    }
    if (ioRecord.mOptionsSize < sizeof(ImportOptions))
        return imFailed;
    if (!HasOpenClip())
        return imCannotOpen;

    auto& options = *static_cast<ImportOptions*>(ioRecord.mOptions);
    if (ioRecord.mQuiet)
    {
        options = MakeDefaultImportOptions(*mClip);
        return imDone;
    }
    // Work on a copy, so that after a cancel the host's record lacks even the changes made by
    // MakeSaneRecord.
    ImportOptions edited = options;
    MakeSaneRecord(mClip, edited);
    if (!EditInDialog(edited, GetDefaultImageSettings(*mClip), *mClipInfo, /*inWhiteBalance=*/false))
        return imDialogCancelled;
    options = edited;
    return imDone;
}

int Kestrel::OnPerformSourceSettingsCommand(const imSourceSettingsCommandRec& inRecord) const
{
    if (!inRecord.mBlock)
        return imFailed;
    imSourceSettingsBlock& block = *inRecord.mBlock;
    auto& options = As<ImportOptions>(block.mOptions);

    // Handled before the check for an open clip, with the clip info taken from the block instead
    // of from this instance. The record's own image settings stand in for the clip defaults, and a
    // cancel is still answered with imDone.
    if (block.mCommand == imCommandPickWhiteBalance)
    {
        ImportOptions edited = options;
        MakeSaneRecord(mClip, edited);
        if (EditInDialog(edited, edited.mImageSettings, As<ZenoR3FileClient>(block.mClipInfo), /*inWhiteBalance=*/true))
            options = edited;
        return imDone;
    }

    // Without an open clip the remaining commands succeed and leave the block untouched.
    if (!HasOpenClip())
        return imDone;
    if (block.mCommand == imCommandSaveSidecar)
        return AnswerAndLog(SaveToSidecar(mClip, options));
    if (block.mCommand == imCommandReset)
        return AnswerAndLog(ResetToClipSettings(mClip, block));
    // Any command not handled above gets the block filled with clip info, as-shot settings and
    // default options.
    FillCommandBlock(*mClip, *mClipInfo, block);
    return imDone;
}

bool Kestrel::EditInDialog(ImportOptions& ioOptions, const ImageSettings& inClipDefaults,
                           const ZenoR3FileClient& inClipInfo, bool inWhiteBalance) const
{
    const DataExchangeRef exchange = std::make_shared<KestrelSetupDialogDataExchange>();
    exchange->mImportOptions = ioOptions;
    exchange->mClipDefaultSettings = inClipDefaults;
    exchange->mLimits = GetImageProcessingLimits();
    exchange->mPresetsFolder = GetPresetsFolder();
    exchange->mClipInfo = inClipInfo;
    exchange->SetClip(mClip);
    // The provider holds a bare pointer to this instance, so nobody who keeps the exchange after
    // the dialog may call it once the instance is gone.
    exchange->SetFrameProvider(MakeFrameProvider());

    Dialog::RunSetupDialog(exchange, Dialog::GetDefaultDrawSupplier(), Dialog::GetMainWorkspace().get(),
                           inWhiteBalance);
    // The result is read as soon as RunSetupDialog returns, so the dialog must have written its
    // answer to the exchange by then.
    if (!exchange->mCancelled)
        ioOptions = exchange->mImportOptions;
    return !exchange->mCancelled;
}

} // namespace Kestrel
