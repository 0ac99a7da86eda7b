#pragma once

#include "HostApi/Codes.h"

#include <cstddef>

/// Holds a field of a packed record at its byte.
#define PIN_OFFSET(Record, field, byte) static_assert(offsetof(Record, field) == (byte))

/// Identifies a colour space.
struct CvSDKGuid
{
    std::uint8_t mBytes[16];

    bool operator==(const CvSDKGuid&) const = default;
};

/// A text that only the string suite can read.
struct CvSDKString
{
    std::uint8_t mOpaque[16];
};

struct [[gnu::packed]] cvSEIColorCodesRec2
{
    std::uint32_t mPrimaries;
    std::uint32_t mTransfer;
    std::uint32_t mMatrix;
    std::uint32_t mBitDepth;
    std::uint32_t mColorModel;
    std::uint32_t mRange;
    std::uint32_t mReferred;
};
static_assert(sizeof(cvSEIColorCodesRec2) == 28);

/// Codes of mPrimaries and mTransfer.
inline constexpr std::uint32_t kSEICodeRec709 = 1;
inline constexpr std::uint32_t kSEICodeCamera = 1060;

/// The host's pixel buffer. Developed frames are stored bottom row first.
struct [[gnu::packed]] FrixRecord
{
    std::int32_t mLeft;
    std::int32_t mTop;
    std::int32_t mWidth;
    std::int32_t mHeight;
    std::int32_t mRowBytes;
    std::int32_t mHostOwned;
    void* mPixels; ///< The first stored row; of a raw frame, its header.
};
PIN_OFFSET(FrixRecord, mWidth, 8);
PIN_OFFSET(FrixRecord, mHeight, 12);
PIN_OFFSET(FrixRecord, mRowBytes, 16);
PIN_OFFSET(FrixRecord, mPixels, 24);

using Frix = FrixRecord**;
