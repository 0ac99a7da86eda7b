/*
 * Turns the host's read-ahead calls into decodes whose futures are owned by a shared map of
 * pending work, keyed by the request's identifier. Starting claims the identifier, asks the
 * coordinator for a future, stores it and sets a watch that takes it out again on completion.
 * Cancelling, flushing and destruction all work by taking futures out of the map and dropping
 * them; a dropped future's failure handler then has the coordinator abort the job. Init must have
 * succeeded before the host's calls can do anything but fail.
 */
#include "VireoAsyncImporter.h"

#include "PendingDecodes.h"

namespace Kestrel {
namespace {

constexpr std::string_view kTraceAsyncImporter = "VireoAsyncImporter";
// Only a threshold for the trace: the 101st pending decode is started like the others.
constexpr std::size_t kHighPendingCount = 100;

} // namespace

VireoAsyncImporter::VireoAsyncImporter() : mPending(std::make_shared<PendingDecodes>()) {}

VireoAsyncImporter::~VireoAsyncImporter()
{
    // An auto-clean that has locked its weak pointer can keep the map alive past this point, so
    // the futures are taken out and dropped here, not left to the map's own end.
    mPending->TakeAll();
}

bool VireoAsyncImporter::Init(const KestrelClient::ZenoR3FileClient* inClipInfo,
                              std::shared_ptr<VireoDecodeCoordinator> inCoordinator)
{
    if (!inClipInfo || !inCoordinator)
    {
        VELA_TRACE(kTraceAsyncImporter, 1, "Init called with null parameters");
        return false;
    }
    mClipIdentity = inClipInfo->mClipIdentity;
    mFrameDuration = inClipInfo->mFrameDuration;
    mCoordinator = std::move(inCoordinator);
    return true;
}

std::optional<DecodeParams> VireoAsyncImporter::BuildDecodeParams(const imSourceVideoRec& inRequest) const
{
    // An open clip always has a frame duration, but one that had none would otherwise stop the process here.
    if (!mCoordinator || mFrameDuration <= 0 || !inRequest.mFormats || inRequest.mFormatCount < 1)
        return std::nullopt;
    if (!inRequest.mOptions)
        VELA_ASSERT(false, "The request has no import options");
    // Only the first format offered counts. Starting and cancelling both build their parameters
    // here, so that a cancel arrives at the identifier under which the decode was stored.
    return MakeDecodeParams(inRequest, inRequest.mFormats[0], mClipIdentity, mFrameDuration);
}

int VireoAsyncImporter::OnInitiateAsyncIO(const imSourceVideoRec& inRequest)
{
    const std::optional<DecodeParams> params = BuildDecodeParams(inRequest);
    if (!params)
        return aiFailed;
    const RequestIdentifier identifier = MakeRequestIdentifier(*params);
    const std::uint64_t frameNumber = params->mFrameNumber;

    // Claimed before the decode is started, so that an equal request finds it pending and is
    // answered as done without a second decode.
    PendingDecodes::Claim claim(*mPending, identifier);
    if (!claim)
    {
        VELA_TRACE(kTraceAsyncImporter, 7, "Decode already pending for frame " << frameNumber);
        return aiDone;
    }

    FrameFuture future = StartDecode(*params, identifier);
    if (!future)
    {
        VELA_TRACE(kTraceAsyncImporter, 1, "Failed to create decode future for frame " << frameNumber);
        return aiFailed;
    }

    // From here on the map is the only owner, so that a cancel on another thread takes effect before it returns.
    const FrameFutureView view = future.GetView();
    const std::size_t pendingCount = claim.Fulfil(std::move(future));
    // Only after the future is stored: the decode may already be finished, and a clean-up that ran
    // before the entry existed would leave it in the map for good.
    CleanWhenComplete(view, identifier, frameNumber);

    VELA_TRACE(kTraceAsyncImporter, 6, "Initiated decode for frame " << frameNumber << ", pending: " << pendingCount);
    if (pendingCount > kHighPendingCount)
        VELA_TRACE(kTraceAsyncImporter, 1, "WARNING: High pending decode count: " << pendingCount);
    return aiDone;
}

/// Dropping the future that this answers aborts its SDK job.
FrameFuture VireoAsyncImporter::StartDecode(const DecodeParams& inParams, const RequestIdentifier& inIdentifier) const
{
    FrameFuture future = mCoordinator->CreateDecodeFuture(inParams);
    if (future)
    {
        // Other failures come from the decode itself and need no abort. The handler has its own
        // reference to the coordinator, so it can run after this importer has gone.
        future.SetUpOnFailureHandler([coordinator = mCoordinator, inIdentifier](velacore::Result inResult) {
            if (inResult == velacore::kResultFutureCancelled)
                coordinator->AbortRequest(inIdentifier);
        });
    }
    return future;
}

void VireoAsyncImporter::CleanWhenComplete(const FrameFutureView& inFuture, const RequestIdentifier& inIdentifier,
                                           std::uint64_t inFrameNumber) const
{
    // The watch holds the map weakly, so it does not keep it alive after the importer. The
    // finished view goes along with the identifier because by now the same identifier may stand
    // for a newer decode.
    inFuture.Watch([weakPending = std::weak_ptr(mPending), inIdentifier, inFrameNumber](const FrameFutureView& inDone) {
        const auto pending = weakPending.lock();
        if (const auto remaining = pending ? pending->Erase(inIdentifier, inDone) : std::nullopt)
            VELA_TRACE(kTraceAsyncImporter, 7, "Auto-cleaned frame " << inFrameNumber << ", remaining: " << *remaining);
    });
}

int VireoAsyncImporter::OnCancelAsyncIO(const imSourceVideoRec& inRequest)
{
    const std::optional<DecodeParams> params = BuildDecodeParams(inRequest);
    if (!params)
        return aiFailed;

    // The future taken out is a temporary that dies at the end of this statement, and with that
    // the decode is cancelled. Finding none is no error, since the decode may have finished first.
    const bool wasPending = static_cast<bool>(mPending->Take(MakeRequestIdentifier(*params)));
    if (wasPending)
        VELA_TRACE(kTraceAsyncImporter, 6, "Cancelled decode for frame " << params->mFrameNumber);
    else
        VELA_TRACE(kTraceAsyncImporter, 6,
                   "Cancel requested for frame " << params->mFrameNumber << " (already completed or never started)");
    return aiDone;
}

int VireoAsyncImporter::OnFlush()
{
    if (!mCoordinator)
        return aiFailed;

    // What is taken out lives just long enough to be counted, and its futures go with it at the
    // end of the statement.
    const std::size_t flushed = mPending->TakeAll().Size();
    VELA_TRACE(kTraceAsyncImporter, 6, "Flushed " << flushed << " pending decodes");
    return aiDone;
}

} // namespace Kestrel
