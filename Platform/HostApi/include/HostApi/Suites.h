#pragma once

// The host's services: plain tables of functions. A result is 0 for success. Slots that nothing here calls are
// only counted.

#include "HostApi/Types.h"

using SuiteResult = std::int32_t;

#define PIN_SLOT(Suite, function, slot) PIN_OFFSET(Suite, function, (slot) * sizeof(void*))

struct BasicSuite
{
    SuiteResult (*AcquireSuite)(const char* inName, std::int32_t inVersion, const void** outSuite);
    SuiteResult (*ReleaseSuite)(const char* inName, std::int32_t inVersion);
};
PIN_SLOT(BasicSuite, ReleaseSuite, 1);

struct MemoryFuncs
{
    void* (*NewBlock)(std::uint32_t inSize); ///< Null when there is no memory.
    void* mSlot1;
    std::uint32_t (*GetBlockSize)(void* inBlock);
    void (*DisposeBlock)(void* inBlock);
};
PIN_SLOT(MemoryFuncs, GetBlockSize, 2);
PIN_SLOT(MemoryFuncs, DisposeBlock, 3);

struct UtilityFuncs
{
    void* mSlots0To6[7];
    const BasicSuite* (*GetBasicSuite)();
};
PIN_SLOT(UtilityFuncs, GetBasicSuite, 7);

struct FrixSuite
{
    static constexpr char kName[] = "Corvid Frix Suite";
    static constexpr std::int32_t kVersion = 1;

    SuiteResult (*Dispose)(Frix inFrix);
    SuiteResult (*GetPixels)(Frix inFrix, std::int32_t inAccess, void** outPixels);
    void* mSlots2To3[2];
    SuiteResult (*GetPixelAspectRatio)(Frix inFrix, std::uint32_t* outNumerator, std::uint32_t* outDenominator);
};
PIN_SLOT(FrixSuite, GetPixels, 1);
PIN_SLOT(FrixSuite, GetPixelAspectRatio, 4);

struct FrixCacheSuite
{
    static constexpr char kName[] = "Corvid Frix Cache Suite";
    static constexpr std::int32_t kVersion = 8;

    void* mSlots0To13[14];
    /// The cache takes a reference of its own; the Frix stays the caller's.
    SuiteResult (*AddFrame)(std::uint32_t inClipIdentity, std::int32_t inStream, Frix inFrix,
                            std::uint32_t inFrameNumber, std::uint32_t inRequestValue, const void* inSettings,
                            std::uint32_t inSettingsSize, const CvSDKGuid* inColorSpace);
};
PIN_SLOT(FrixCacheSuite, AddFrame, 14);

struct TimeSuite
{
    static constexpr char kName[] = "Corvid Time Suite";
    static constexpr std::int32_t kVersion = 1;

    SuiteResult (*GetTicksPerSecond)(std::int64_t* outTicks);
};

struct ImageProcessingSuite
{
    static constexpr char kName[] = "Corvid Image Processing Suite";
    static constexpr std::int32_t kVersion = 2;
    static constexpr std::int32_t kProgressive = 0;
    static constexpr std::int32_t kBestQuality = 3;

    void* mSlots0To3[4];
    /// Row bytes may be negative.
    SuiteResult (*Convert)(CvPixelFormat inSourceFormat, std::uint32_t inSourceWidth, std::uint32_t inSourceHeight,
                           std::int32_t inSourceRowBytes, std::int32_t inSourceFields, const void* inSource,
                           CvPixelFormat inTargetFormat, std::uint32_t inTargetWidth, std::uint32_t inTargetHeight,
                           std::int32_t inTargetRowBytes, std::int32_t inTargetFields, void* outTarget,
                           std::int32_t inQuality);
};
PIN_SLOT(ImageProcessingSuite, Convert, 4);

struct StringSuite
{
    static constexpr char kName[] = "Tessera StringSuite";
    static constexpr std::int32_t kVersion = 1;

    void* mSlots0To2[3];
    SuiteResult (*FromUTF16)(const char16_t* inText, CvSDKString* outString);
    /// Without a buffer it writes the text's length; with one, `ioLength` comes in as the buffer's.
    SuiteResult (*ToUTF16)(const CvSDKString* inString, char16_t* outBuffer, std::uint32_t* ioLength);
};
PIN_SLOT(StringSuite, FromUTF16, 3);
PIN_SLOT(StringSuite, ToUTF16, 4);

/// A client of the transmit output.
struct [[gnu::packed]] tmInstance
{
    std::uint8_t mHostOwned0[92];
    std::uint32_t mHasVideo;
    std::uint32_t mWidth;
    std::uint32_t mHeight;
    std::uint32_t mPixelAspectNumerator;
    std::uint32_t mPixelAspectDenominator;
    std::int64_t mFrameDuration;
    std::uint32_t mFieldType;
    std::uint8_t mHostOwned1[8];
};
static_assert(sizeof(tmInstance) == 132);
PIN_OFFSET(tmInstance, mHasVideo, 92);
PIN_OFFSET(tmInstance, mWidth, 96);
PIN_OFFSET(tmInstance, mHeight, 100);
PIN_OFFSET(tmInstance, mPixelAspectNumerator, 104);
PIN_OFFSET(tmInstance, mPixelAspectDenominator, 108);
PIN_OFFSET(tmInstance, mFrameDuration, 112);
PIN_OFFSET(tmInstance, mFieldType, 120);

struct [[gnu::packed]] tmPushFramesRec
{
    std::int64_t mTime = -1; ///< At once.
    std::uint32_t mPlayMode = 0;
    std::uint32_t mQuality = 3;
    const Frix* mFrames = nullptr;
    std::uint32_t mFrameCount = 0;
};
static_assert(sizeof(tmPushFramesRec) == 28);
PIN_OFFSET(tmPushFramesRec, mPlayMode, 8);
PIN_OFFSET(tmPushFramesRec, mQuality, 12);
PIN_OFFSET(tmPushFramesRec, mFrames, 16);
PIN_OFFSET(tmPushFramesRec, mFrameCount, 24);

struct TransmitSuite
{
    static constexpr char kName[] = "Tessera Transmit Invocation Suite";
    static constexpr std::int32_t kVersion = 1;

    /// The host calls `inRequestFrame`, on any thread, when it wants a new frame.
    SuiteResult (*Register)(tmInstance* ioInstance, void (*inRequestFrame)(void* inContext), void* inContext);
    SuiteResult (*Unregister)(tmInstance* ioInstance);
    SuiteResult (*IsActive)(tmInstance* inInstance, std::uint32_t* outActive);
    /// The host takes the frames over.
    SuiteResult (*PushFrames)(tmInstance* inInstance, const tmPushFramesRec* inFrames);
};
PIN_SLOT(TransmitSuite, Unregister, 1);
PIN_SLOT(TransmitSuite, IsActive, 2);
PIN_SLOT(TransmitSuite, PushFrames, 3);

struct UsageReportingSuite
{
    static constexpr char kName[] = "Tessera Importer Usage Reporting Suite";
    static constexpr std::int32_t kVersion = 1;

    SuiteResult (*Report)(const char16_t* inClipPath, std::uint32_t inSampleType);
};

struct [[gnu::packed]] imSuitesRec
{
    std::int32_t mVersion;
    const MemoryFuncs* mMemoryFuncs;
    std::uint8_t mHostOwned[16];
    const UtilityFuncs* mUtilityFuncs;
};
PIN_OFFSET(imSuitesRec, mMemoryFuncs, 4);
PIN_OFFSET(imSuitesRec, mUtilityFuncs, 28);

/// Comes with every selector, and outlives every instance.
struct [[gnu::packed]] imStdParms
{
    std::uint8_t mHostOwned[12];
    const imSuitesRec* mSuites;
};
PIN_OFFSET(imStdParms, mSuites, 12);

/// The one export of an importer module, "xImportEntry".
using imEntry = int (*)(int inSelector, imStdParms* inStdParms, void* ioParam1, void* ioParam2);
