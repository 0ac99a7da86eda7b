/*
 * Connects one registered transmit instance with one receiver on the host's side. Register and
 * Unregister set and clear the instance, SetTransmitReceiver sets the receiver, and PushFrames
 * passes frames from the first to the second. All of them share one immortal state under a mutex,
 * which is not held while the receiver runs.
 */
#include "Host/Transmit.h"

#include "Media/Pellucid.h"
#include "SuiteTables.h"
#include "velacore/FaultInjection.h"
#include "velacore/Immortal.h"

#include <mutex>
#include <vector>

using namespace velacore;

namespace Host {
namespace {

struct TransmitOutput
{
    std::mutex mMutex;
    TransmitReceiver mReceiver;
    // Compared by address; null while nothing is registered.
    const tmInstance* mRegistered = nullptr;
    // Keeps its old value after Unregister, so it counts only while mRegistered is set.
    TransmitClient mClient{};
};

/// Empty unless the instance is the registered one.
TransmitReceiver GetReceiverFor(const tmInstance* inInstance)
{
    auto& output = Immortal<TransmitOutput>();
    const std::lock_guard lock(output.mMutex);
    // Returns a copy, so the caller can run it after the lock is gone, and it may then call back
    // into these functions.
    return inInstance == output.mRegistered ? output.mReceiver : nullptr;
}

SuiteResult Register(tmInstance* ioInstance, void (*inRequestFrame)(void*), void* inContext)
{
    if (debug::ShouldFail("host.transmit-register"))
        return kSuiteFailed;

    auto& output = Immortal<TransmitOutput>();
    const std::lock_guard lock(output.mMutex);
    // A second registration fails until the first is undone, even for the same instance.
    if (output.mRegistered)
        return kSuiteFailed;
    output.mRegistered = ioInstance;
    output.mClient = {*ioInstance, inRequestFrame, inContext};
    return kSuiteOK;
}

SuiteResult Unregister(tmInstance* ioInstance)
{
    auto& output = Immortal<TransmitOutput>();
    const std::lock_guard lock(output.mMutex);
    if (ioInstance != output.mRegistered)
        return kSuiteFailed;
    output.mRegistered = nullptr;
    return kSuiteOK;
}

SuiteResult IsActive(tmInstance* inInstance, std::uint32_t* outActive)
{
    *outActive = GetReceiverFor(inInstance) ? 1 : 0;
    return kSuiteOK;
}

SuiteResult PushFrames(tmInstance* inInstance, const tmPushFramesRec* inFrames)
{
    // The handles are the host's whatever happens next.
    std::vector<HC::VideoFrameRef> frames;
    for (std::uint32_t i = 0; i < inFrames->mFrameCount; ++i)
    {
        // The frame is reached through its handle, so the reference has to be taken before the
        // handle is disposed of.
        frames.push_back(PD::GetVideoFrameFromFrix(inFrames->mFrames[i]));
        PD::DisposeFrix(inFrames->mFrames[i]);
    }

    if (debug::ShouldFail("host.transmit-push"))
        return kSuiteFailed;
    // Fetched once, so a whole push goes to the same receiver even if it is replaced meanwhile.
    // With no receiver, or another instance, the frames are dropped and the answer is still
    // success.
    if (const TransmitReceiver receiver = GetReceiverFor(inInstance))
        for (const HC::VideoFrameRef& frame : frames)
            receiver(frame);
    return kSuiteOK;
}

} // namespace

constinit const TransmitSuite kTransmitSuite = {Register, Unregister, IsActive, PushFrames};

void SetTransmitReceiver(TransmitReceiver inReceiver)
{
    auto& output = Immortal<TransmitOutput>();
    const std::lock_guard lock(output.mMutex);
    // The old receiver moves into the parameter, which is destroyed after the lock is released, so
    // its cleanup does not run under the mutex.
    output.mReceiver.swap(inReceiver);
}

std::optional<TransmitClient> GetTransmitClient()
{
    auto& output = Immortal<TransmitOutput>();
    const std::lock_guard lock(output.mMutex);
    return output.mRegistered ? std::optional(output.mClient) : std::nullopt;
}

} // namespace Host
