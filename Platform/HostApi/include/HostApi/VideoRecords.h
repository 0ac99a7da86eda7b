#pragma once

// Records of the selectors for formats and frames.

#include "HostApi/TextField.h"
#include "HostApi/Types.h"

/// param2 of imFileKindByIndex.
struct [[gnu::packed]] imFileKindRec
{
    std::uint32_t mKind;
    std::uint32_t mCapabilities;
    std::uint32_t mConstant8;
    char mName[288]; ///< NUL-terminated; the bytes after the NUL stay the host's.
    TextField<4> mExtension;
    std::uint8_t mHostOwned304[456];
    std::uint32_t mConstant760;
};
PIN_OFFSET(imFileKindRec, mCapabilities, 4);
PIN_OFFSET(imFileKindRec, mConstant8, 8);
PIN_OFFSET(imFileKindRec, mName, 12);
PIN_OFFSET(imFileKindRec, mExtension, 300);
PIN_OFFSET(imFileKindRec, mConstant760, 760);

/// param2 of imPixelFormatByIndex.
struct [[gnu::packed]] imPixelFormatRec
{
    void* mInstance;
    CvPixelFormat mPixelFormat;
};
PIN_OFFSET(imPixelFormatRec, mPixelFormat, 8);

/// param1 of imFrameSizeByIndex.
struct [[gnu::packed]] imFrameSizeRec
{
    void* mInstance;
    std::uint8_t mHostOwned[12];
    std::uint32_t mIndex;
    std::int32_t mWidth;
    std::int32_t mHeight;
};
PIN_OFFSET(imFrameSizeRec, mIndex, 20);
PIN_OFFSET(imFrameSizeRec, mWidth, 24);
PIN_OFFSET(imFrameSizeRec, mHeight, 28);

/// The request levels that ask for a reduced size.
enum imRequestLevel : std::int32_t
{
    imRequestLevelLow = 2,
    imRequestLevelDraft = 3,
};

/// param2 of imPickReducedFrameSize.
struct [[gnu::packed]] imReducedSizeRec
{
    const void* mOptions;
    CvPixelFormat mPixelFormat;
    std::uint8_t mHostOwned12[4];
    std::int32_t mSmallestHeight;
    std::uint8_t mHostOwned20[12];
    std::int32_t mRequestLevel;
    std::uint8_t mHostOwned36[4];
    std::int32_t mWidth;
    std::int32_t mHeight;
    std::uint8_t mHostOwned48[12];
    std::uint32_t mAnsweredLevel;
    void* mInstance;
};
PIN_OFFSET(imReducedSizeRec, mPixelFormat, 8);
PIN_OFFSET(imReducedSizeRec, mSmallestHeight, 16);
PIN_OFFSET(imReducedSizeRec, mRequestLevel, 32);
PIN_OFFSET(imReducedSizeRec, mWidth, 40);
PIN_OFFSET(imReducedSizeRec, mHeight, 44);
PIN_OFFSET(imReducedSizeRec, mAnsweredLevel, 60);
PIN_OFFSET(imReducedSizeRec, mInstance, 64);

/// param2 of imColorDescriptorByIndex and imColorDescriptorForOptions.
struct [[gnu::packed]] imColorDescriptorRec
{
    static constexpr std::uint32_t kKindSEICodes = 3;

    void* mInstance;
    std::uint32_t mKind;
    std::uint8_t mHostOwned[36];
    cvSEIColorCodesRec2 mCodes;
};
PIN_OFFSET(imColorDescriptorRec, mKind, 8);
PIN_OFFSET(imColorDescriptorRec, mCodes, 48);
PIN_OFFSET(imColorDescriptorRec, mCodes.mTransfer, 52);
PIN_OFFSET(imColorDescriptorRec, mCodes.mMatrix, 56);
PIN_OFFSET(imColorDescriptorRec, mCodes.mBitDepth, 60);
PIN_OFFSET(imColorDescriptorRec, mCodes.mColorModel, 64);
PIN_OFFSET(imColorDescriptorRec, mCodes.mRange, 68);
PIN_OFFSET(imColorDescriptorRec, mCodes.mReferred, 72);

struct [[gnu::packed]] imFrameFormat
{
    std::int32_t mWidth;
    std::int32_t mHeight;
    CvPixelFormat mPixelFormat;
};
static_assert(sizeof(imFrameFormat) == 12);
PIN_OFFSET(imFrameFormat, mHeight, 4);
PIN_OFFSET(imFrameFormat, mPixelFormat, 8);

/// A frame request: param2 of imGetSourceVideo, and part of aiRequestRec.
struct [[gnu::packed]] imSourceVideoRec
{
    void* mInstance;
    std::uint8_t mHostOwned8[4];
    std::int64_t mTime; ///< In host ticks.
    const imFrameFormat* mFormats;
    std::int32_t mFormatCount;
    std::uint8_t mHostOwned32[4];
    Frix* mResult; ///< The host owns what is written here.
    const void* mOptions;
    std::uint8_t mHostOwned52[20];
    std::uint32_t mRequestValue;
    std::uint8_t mHostOwned76[20];
    CvSDKGuid mColorSpace;
};
PIN_OFFSET(imSourceVideoRec, mTime, 12);
PIN_OFFSET(imSourceVideoRec, mFormats, 20);
PIN_OFFSET(imSourceVideoRec, mFormatCount, 28);
PIN_OFFSET(imSourceVideoRec, mResult, 36);
PIN_OFFSET(imSourceVideoRec, mOptions, 44);
PIN_OFFSET(imSourceVideoRec, mRequestValue, 72);
PIN_OFFSET(imSourceVideoRec, mColorSpace, 96);

/// aiFlush and aiClose take the importer itself as their parameter, the others an aiRequestRec.
using aiEntry = int (*)(int inSelector, void* ioParam);

/// param1 of imCreateAsyncImporter. The host owns the importer until it sends aiClose.
struct [[gnu::packed]] imAsyncImporterRec
{
    void* mInstance;
    std::uint8_t mHostOwned[8];
    aiEntry mEntry;
    void* mImporter;
};
PIN_OFFSET(imAsyncImporterRec, mEntry, 16);
PIN_OFFSET(imAsyncImporterRec, mImporter, 24);

struct [[gnu::packed]] aiRequestRec
{
    void* mImporter;
    std::uint8_t mHostOwned[4];
    imSourceVideoRec mRequest;
};
PIN_OFFSET(aiRequestRec, mRequest, 12);
