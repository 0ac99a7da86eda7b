// settings, vmd save and vmd reload.

#include "Files.h"
#include "Host/Transmit.h"
#include "OpenedClip.h"
#include "Png.h"
#include "velaloomfactory/LoomView.h"
#include "velaui/Skins.h"

#include <mutex>

namespace Host {
namespace {

/// Keeps the transmit output active while it lives, and writes each pushed frame over the last.
class TransmitFile
{
public:
    explicit TransmitFile(const std::string& inPath)
    {
        SetTransmitReceiver([this, inPath](const HC::VideoFrameRef& inFrame) {
            const std::lock_guard lock(mMutex);
            try
            {
                WritePng(inPath, inFrame);
            }
            catch (const std::exception&)
            {
                mFailure = std::current_exception();
            }
        });
    }
    TransmitFile(const TransmitFile&) = delete;
    ~TransmitFile() { SetTransmitReceiver(nullptr); }

    void ThrowIfFailed()
    {
        const std::lock_guard lock(mMutex);
        if (mFailure)
            std::rethrow_exception(mFailure);
    }

private:
    std::mutex mMutex;
    std::exception_ptr mFailure;
};

/// Finds out before the user has worked for nothing. A file that is not committed leaves no trace.
void RequireWritable(const std::optional<std::string>& inPath)
{
    if (inPath)
        const OutputFile trial(*inPath);
}

/// The command answers the same for OK and for Cancel, so only a change tells them apart.
bool PickWhiteBalance(Clip& ioClip)
{
    const std::string before = ioClip.GetOptions();
    ioClip.RunSettingsCommand(imCommandPickWhiteBalance);
    return ioClip.GetOptions() != before;
}

} // namespace

void RunSettings(const Arguments& inArguments)
{
    RequireWritable(inArguments.mOptionsFile);
    RequireWritable(inArguments.mTransmitFile);
    velaui::skins::core::SkinManager::SetSkinVersion(static_cast<int>(inArguments.mSkin));
    velaloomfactory::UI_LoomViewBase::SetLayoutDialect(
        inArguments.mSprigLayouts ? velaloomfactory::LayoutDialect::Sprig : velaloomfactory::LayoutDialect::Loom);

    std::optional<TransmitFile> transmit;
    if (inArguments.mTransmitFile)
        transmit.emplace(*inArguments.mTransmitFile);

    OpenedClip clip(inArguments, OptionsUse::Write);
    const bool accepted = inArguments.mWhiteBalance ? PickWhiteBalance(*clip) : clip->EditSettings();
    if (accepted && inArguments.mOptionsFile)
        WriteWholeFile(*inArguments.mOptionsFile, clip->GetOptions());

    // Last, so that a frame that could not be written costs no setting.
    if (transmit)
        transmit->ThrowIfFailed();
}

void RunSaveSidecar(const Arguments& inArguments)
{
    OpenedClip clip(inArguments);
    clip->RunSettingsCommand(imCommandSaveSidecar);
}

void RunReloadSidecar(const Arguments& inArguments)
{
    OpenedClip clip(inArguments, OptionsUse::Write);
    clip->RunSettingsCommand(imCommandReset);
    WriteWholeFile(inArguments.mOptionsFile.value(), clip->GetOptions());
}

} // namespace Host
