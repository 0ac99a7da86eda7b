#pragma once

#include "Host/Clip.h"

namespace Host {

struct Playback
{
    CvPixelFormat mPixelFormat = CvPixelFormat::BGRX8u;
    std::uint32_t mScale = 1;
    std::uint32_t mLoops = 1;
    /// How long one frame may keep the playback waiting: a decode that fails shows only as a frame that stays away.
    std::chrono::milliseconds mPatience = std::chrono::seconds(30);
};

/// Gets the frames in order, on the thread that plays.
using FrameSink = std::function<void(const HC::VideoFrameRef&)>;

/// Plays the clip as fast as it decodes, afresh in every loop: asks ahead through an asynchronous importer, and takes
/// each frame out of the frame cache. Throws for a frame that does not arrive.
void Play(const Clip& inClip, const Playback& inPlayback, const FrameSink& inSink);

} // namespace Host
