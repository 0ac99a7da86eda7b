/*
 * Makes clips whose loading and destruction take turns on one process-wide mutex, and answers
 * questions about them from their metadata. GPU support is asked under a mutex of its own, so the
 * query does not wait for a clip that is loading.
 */
#include "ThreadSafeClip.h"

#include "Media/Halcyon.h"
#include "VireoSDK/Decoders.h"
#include "velacore/Diagnostics.h"

#include <mutex>

namespace Kestrel {
namespace {

std::mutex gClipMutex;
std::mutex gGPUQueryMutex;

bool HasCodec(const VireoSDK::Clip& inClip, std::string_view inCodec)
{
    return inClip.HasMetadata("vrwcode") && inClip.GetMetadataString("vrwcode") == inCodec;
}

} // namespace

std::shared_ptr<ClipWithPath> MakeClipWithPath()
{
    return {new ClipWithPath, [](const ClipWithPath* inClip) {
                const std::lock_guard lock(gClipMutex);
                delete inClip;
            }};
}

ClipPtr MakeThreadSafeClip()
{
    return MakeClipWithPath();
}

ClipPtr LoadThreadSafeClip(std::string_view inPath)
{
    const std::shared_ptr<ClipWithPath> clip = MakeClipWithPath();
    clip->mPath = inPath;
    // Locked after the clip is made: if Load throws, the lock goes first and the clip's deleter
    // can then take the mutex. The other way round, the deleter would lock it a second time on the
    // same thread.
    const std::lock_guard lock(gClipMutex);
    clip->Load(clip->mPath.c_str());
    return clip;
}

std::string_view GetClipPath(const ClipPtr& inClip)
{
    // The view points into the clip, so it is good only while the caller holds the clip.
    return inClip ? inClip->GetPath() : std::string_view();
}

bool IsGPUDecodable(const ClipPtr& inClip)
{
    if (!HC::IsGPUAccelerationAvailable())
        return false;
    try
    {
        const std::lock_guard lock(gGPUQueryMutex);
        return VireoSDK::GpuDecoder::IsClipSupported(*inClip) == VireoSDK::kStatusOK;
    }
    catch (const std::exception& exception)
    {
        velacore::logging::LogException(exception, "Kestrel::`anonymous-namespace'::IsGPUDecodable");
        return false;
    }
}

bool IsVRWTEClip(const ClipPtr& inClip)
{
    return HasCodec(*inClip, "VRW TE");
}

bool IsTRAWClip(const ClipPtr& inClip)
{
    return HasCodec(*inClip, "T-RAW");
}

bool IsFlippedVertically(const VireoSDK::Clip& inClip)
{
    return inClip.HasMetadata("flip_vertical") && inClip.GetMetadataInt("flip_vertical") != 0;
}

} // namespace Kestrel
