#include "ThreadSafeClip.h"

#include "Media/Halcyon.h"
#include "R3DSDK/Decoders.h"
#include "velacore/Diagnostics.h"

#include <mutex>

namespace Kestrel {
namespace {

std::mutex gClipMutex;
std::mutex gGPUQueryMutex;

bool HasCodec(const R3DSDK::Clip& inClip, std::string_view inCodec)
{
    return inClip.HasMetadata("redcode") && inClip.GetMetadataString("redcode") == inCodec;
}

} // namespace

ClipPtr MakeThreadSafeClip()
{
    return {new ThreadSafeClip, [](const ThreadSafeClip* inClip) {
                const std::lock_guard lock(gClipMutex);
                delete inClip;
            }};
}

void LoadClip(const ClipPtr& ioClip, std::string_view inPath)
{
    ioClip->mPath = inPath;
    const std::lock_guard lock(gClipMutex);
    ioClip->Load(ioClip->mPath.c_str());
}

std::string_view GetClipPath(const ClipPtr& inClip)
{
    return inClip ? inClip->GetPath() : std::string_view();
}

bool IsGPUDecodable(const ClipPtr& inClip)
{
    if (!HC::IsGPUAccelerationAvailable())
        return false;
    try
    {
        const std::lock_guard lock(gGPUQueryMutex);
        return R3DSDK::GpuDecoder::IsClipSupported(*inClip) == R3DSDK::kStatusOK;
    }
    catch (const std::exception& exception)
    {
        velacore::logging::LogException(exception, "Kestrel::`anonymous-namespace'::IsGPUDecodable");
        return false;
    }
}

bool IsR3DNEClip(const ClipPtr& inClip)
{
    return HasCodec(*inClip, "R3D NE");
}

bool IsNRAWClip(const ClipPtr& inClip)
{
    return HasCodec(*inClip, "N-RAW");
}

bool IsFlippedVertically(const R3DSDK::Clip& inClip)
{
    return inClip.HasMetadata("flip_vertical") && inClip.GetMetadataInt("flip_vertical") != 0;
}

} // namespace Kestrel
