// Sends the previewed frame, at full size, to the host's transmit targets. However fast the user drags, at most one
// job waits, and it renders whatever is newest when its turn comes.

#include "KestrelSetupDialog.h"

#include "PreviewRendering.h"
#include "SuiteCache.h"
#include "velacore/Diagnostics.h"
#include "velacore/Immortal.h"

#include <utility>

namespace Kestrel::Dialog {
namespace {

struct TransmitFrame
{
    std::uint64_t mNumber;
    ImportOptions mSettings;
    CvSDKGuid mColorSpaceID;
};

/// One for the process: the dialog is modal.
struct TransmitState
{
    velacore::threads::RecursiveMutex mTransmitMutex;   ///< Held only to copy what follows.
    std::optional<TransmitFrame> mCurrentTransmitFrame; ///< Nothing once the output has stopped.
    bool mTransmitPending = false;                      ///< A job is queued and has not yet taken the frame.

    /// The host may call back late, with a context that no longer is a dialog: it is only ever compared with this.
    const void* mClient = nullptr;
    velacore::threads::Task mRefreshClient;
};

template <class Function>
auto WithTransmitState(Function inFunction)
{
    TransmitState& state = velacore::Immortal<TransmitState>();
    const auto lock = state.mTransmitMutex.Lock(std::chrono::milliseconds(60'000));
    return inFunction(state);
}

const TransmitSuite& GetTransmitSuite()
{
    return RequireSuite<TransmitSuite>();
}

void PushTransmitFrame(tmInstance* inInstance, const DataExchangeRef& inExchange, const RectT<int>& inFullRect)
{
    std::optional<TransmitFrame> frame = WithTransmitState([](TransmitState& ioState) {
        ioState.mTransmitPending = false;
        return ioState.mCurrentTransmitFrame;
    });

    std::uint32_t active = 0;
    GetTransmitSuite().IsActive(inInstance, &active);
    if (!frame || !active)
        return;

    frame->mSettings.mPreviewPixelFormat = 1;
    if (const Frix frix = RenderPreviewFrame(*inExchange, frame->mNumber, inFullRect, frame->mSettings,
                                             frame->mColorSpaceID, nullptr))
    {
        const tmPushFramesRec push{.mFrames = &frix, .mFrameCount = 1};
        GetTransmitSuite().PushFrames(inInstance, &push);
    }
}

} // namespace

void KestrelSetupDialog::RegisterTransmit()
{
    if (!GetSuite<TransmitSuite>())
        return;

    mTransmitRegistration.mHasVideo = 1;
    mTransmitRegistration.mWidth = ClipInfo().mWidth;
    mTransmitRegistration.mHeight = ClipInfo().mHeight;
    mTransmitRegistration.mPixelAspectNumerator = ClipInfo().mPixelAspectNumerator;
    mTransmitRegistration.mPixelAspectDenominator = ClipInfo().mPixelAspectDenominator;
    mTransmitRegistration.mFrameDuration = ClipInfo().mFrameDuration;

    // A pool of its own, because the job waits for a decode that needs a worker of the shared one.
    auto executor = velacore::threads::CreateSubExecutor(velacore::threads::CreateCPUBoundExecutor());
    if (GetTransmitSuite().Register(&mTransmitRegistration, &OnTransmitRequest, this) != 0)
        return;
    mTransmitExecutor = std::move(executor);

    WithTransmitState([this](TransmitState& ioState) {
        ioState.mClient = this;
        ioState.mRefreshClient = Bind([](KestrelSetupDialog& ioDialog) {
            if (ioDialog.mTransmitExecutor)
                ioDialog.UpdatePreview();
        });
    });
}

void KestrelSetupDialog::OnTransmitRequest(void* inContext)
{
    try
    {
        const velacore::threads::Task refresh = WithTransmitState([&](const TransmitState& inState) {
            return inState.mClient == inContext ? inState.mRefreshClient : nullptr;
        });
        if (refresh)
            velacore::threads::CallFromMainThread(refresh);
    }
    catch (const std::exception& exception)
    {
        velacore::logging::LogException(exception, "Kestrel::Dialog::KestrelSetupDialog::OnTransmitRequest");
    }
}

void KestrelSetupDialog::HandOffToTransmit(std::uint64_t inFrame, const ImportOptions& inOptions)
{
    if (!mTransmitExecutor)
        return;

    const TransmitFrame frame{inFrame, inOptions, GetPreviewColorSpaceID(*mDataExchange)};
    const bool wasPending = WithTransmitState([&](TransmitState& ioState) {
        ioState.mCurrentTransmitFrame = frame;
        return std::exchange(ioState.mTransmitPending, true);
    });
    if (!wasPending)
        mTransmitExecutor->Post(
            std::bind_front(PushTransmitFrame, &mTransmitRegistration, mDataExchange, GetOutputRect(ClipInfo(), 1)));
}

void KestrelSetupDialog::StopPreviewTransmit()
{
    if (!mTransmitExecutor)
        return;

    // The shutdown drops a queued job, which therefore never clears the flag itself.
    WithTransmitState([](TransmitState& ioState) {
        ioState.mCurrentTransmitFrame.reset();
        ioState.mTransmitPending = false;
        ioState.mClient = nullptr;
        ioState.mRefreshClient = nullptr;
    });
    std::exchange(mTransmitExecutor, nullptr)->Shutdown();
    GetTransmitSuite().Unregister(&mTransmitRegistration);
}

} // namespace Kestrel::Dialog
