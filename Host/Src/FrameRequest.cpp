#include "Host/FrameRequest.h"

namespace Host {

imSourceVideoRec FrameRequest::AsRecord() const
{
    imSourceVideoRec record{};
    // Unsigned, because a clip may claim any rate: a time that wraps names no frame, and its request fails.
    record.mTime = static_cast<std::int64_t>(mFrameNumber * static_cast<std::uint64_t>(mFrameDuration));
    record.mFormats = &mFormat;
    record.mFormatCount = 1;
    record.mOptions = mOptions.empty() ? nullptr : mOptions.data();
    record.mRequestValue = mRequestValue;
    record.mColorSpace = mColorSpace;
    return record;
}

FrameKey FrameRequest::AsKey() const
{
    return {.mClipIdentity = mClipIdentity,
            .mFrameNumber = mFrameNumber,
            .mRequestValue = mRequestValue,
            .mWidth = static_cast<std::uint32_t>(mFormat.mWidth),
            .mHeight = static_cast<std::uint32_t>(mFormat.mHeight),
            .mPixelFormat = HC::SDKToBEPixelFormat(mFormat.mPixelFormat),
            .mColorSpace = mColorSpace,
            .mSettings = mOptions};
}

} // namespace Host
