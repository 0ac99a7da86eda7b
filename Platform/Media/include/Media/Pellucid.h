#pragma once

#include "Media/Halcyon.h"

namespace PD {

class IVideoFrameMemoryAccess
{
public:
    /// Aligned to 64 bytes, and not cleared.
    virtual std::byte* GetMemory() const = 0;
    virtual std::size_t GetMemorySize() const = 0;

protected:
    ~IVideoFrameMemoryAccess() = default;
};

/// Offered by frames that have rows of pixels.
class IVideoFrame2DPixelMemoryAccess
{
public:
    virtual std::int32_t GetRowBytes() const = 0;

protected:
    ~IVideoFrame2DPixelMemoryAccess() = default;
};

/// Empty when the frame does not offer the interface.
template <class Interface>
velacore::classref::InterfaceRef<Interface> QueryInterface(const HC::VideoFrameRef& inFrame)
{
    return std::dynamic_pointer_cast<Interface>(inFrame);
}

/// A frame of 1 byte to 2 GB, with rows of pixels or with memory in its maker's own layout. Fault site "media.frame".
velacore::Result CreateVideoFrame(HC::VideoFrameRef& outFrame, const HC::FrameDescription& inDescription);
velacore::Result CreateCustomVideoFrame(HC::VideoFrameRef& outFrame, const HC::FrameDescription& inDescription,
                                        std::int32_t inBytes);

/// A handle that shares the frame until the host's Frix suite disposes it, or null. Fault site "media.frix".
Frix NewFrixFromVideoFrame(const HC::VideoFrameRef& inFrame);
HC::VideoFrameRef GetVideoFrameFromFrix(Frix inFrix);
/// What the host's Frix suite does.
void DisposeFrix(Frix inFrix);

} // namespace PD
