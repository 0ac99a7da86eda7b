#pragma once

#include "Host/FrameCache.h"
#include "HostApi/VideoRecords.h"

namespace Host {

/// One frame of a clip, as the host wants it. Clip::MakeRequest fills it in.
struct FrameRequest
{
    std::uint32_t mClipIdentity = 0;
    std::int64_t mFrameDuration = 0; ///< In ticks.
    std::uint32_t mFrameNumber = 0;
    imFrameFormat mFormat = {};
    std::uint32_t mRequestValue = 0;
    CvSDKGuid mColorSpace = {};
    std::string mOptions = {}; ///< The settings record.

    /// The record points into this object. Its instance and its place for the result are left null.
    imSourceVideoRec AsRecord() const;
    /// What the frame will be cached under.
    FrameKey AsKey() const;
};

} // namespace Host
