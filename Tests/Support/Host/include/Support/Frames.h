#pragma once

#include "Host/Clip.h"
#include "Media/Pellucid.h"

#include <ostream>

namespace Testing {

/// The ways in which the importer decodes a frame.
enum class Road
{
    Legacy,
    AsyncCPU,
    GPU,
};

inline constexpr Road kRoads[] = {Road::Legacy, Road::AsyncCPU, Road::GPU};

inline void PrintTo(Road inRoad, std::ostream* ioStream)
{
    *ioStream << (inRoad == Road::Legacy ? "Legacy" : inRoad == Road::AsyncCPU ? "AsyncCPU" : "GPU");
}

/// Has the clips that open from now on offer the road, and answers the format that takes it.
/// No other thread may be reading the environment.
inline CvPixelFormat PrepareRoad(Road inRoad)
{
    setenv("KESTREL_GPU", inRoad == Road::GPU ? "1" : "0", 1);
    if (inRoad == Road::Legacy)
        return CvPixelFormat::BGRX8u;
    return inRoad == Road::GPU ? CvPixelFormat::RawGPU : CvPixelFormat::RawCPU;
}

/// The fault site at which the SDK starts to work on a frame.
inline const char* GetDecodeSite(Road inRoad)
{
    return inRoad == Road::Legacy ? "sdk.develop" : "sdk.decompress";
}

/// A copy of the frame's memory, with zeros for the bytes behind a raw header that nobody writes. Empty for no frame.
inline std::string BytesOf(const HC::VideoFrameRef& inFrame)
{
    constexpr std::size_t kRawHeaderSize = 496;
    constexpr std::size_t kRawOutputOffset = 1024;

    if (!inFrame)
        return {};
    const auto memory = PD::QueryInterface<PD::IVideoFrameMemoryAccess>(inFrame);
    std::string bytes(reinterpret_cast<const char*>(memory->GetMemory()), memory->GetMemorySize());
    if (!PD::QueryInterface<PD::IVideoFrame2DPixelMemoryAccess>(inFrame))
        std::fill(bytes.begin() + kRawHeaderSize, bytes.begin() + kRawOutputOffset, '\0');
    return bytes;
}

/// Takes the request's frame out of the cache. Empty after a time that only a lost frame takes.
inline HC::VideoFrameRef AwaitFrame(const Host::FrameRequest& inRequest)
{
    return Host::GetFrameCache().Take(inRequest.AsKey(), std::chrono::seconds(60));
}

} // namespace Testing
