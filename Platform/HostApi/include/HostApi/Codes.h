#pragma once

#include <cstdint>

/// What the host asks of xImportEntry.
enum imSelector : std::int32_t
{
    imInit = 0,
    imShutdown = 1,
    imReleaseDecoders = 8,
    imCloseInstance = 9,
    imDescribeClip = 12,
    imFileKindByIndex = 14,
    imReadAudio = 25,
    imPixelFormatByIndex = 27,
    imCapabilityQuery28 = 28,
    imCapabilityQuery36 = 36,
    imCreateInstance = 37,
    imSelector38 = 38,
    imOpenClip = 39,
    imFrameSizeByIndex = 45,
    imCreateAsyncImporter = 46,
    imGetSourceVideo = 47,
    imCopyClipFiles = 51,
    imGetTimecodeInfo = 52,
    imMakeCopyDestinationPath = 56,
    imListClipFiles = 59,
    imPerformSourceSettingsCommand = 66,
    imCapabilityQuery71 = 71,
    imGetInstancePrefs = 72,
    imColorDescriptorByIndex = 73,
    imGetInfo9 = 81,
    imPickReducedFrameSize = 83,
    imColorDescriptorForOptions = 86,
};

/// What xImportEntry answers.
enum imResult : std::int32_t
{
    imDone = 0,
    imCannotOpen = 2,
    imUnsupported = 3,
    imOutOfMemory = 4,
    imFailed = 5,
    imStreamFollows = 18,
    imNoMoreColorDescriptors = 19,
    imCopyDiskFull = 21,
    imCopyFailed = 22,
    imFrameSizeWritten = 24,
    imInstanceNotCreated = 99,
    imCapabilityAnswer28 = 100,
    imCapabilityAnswer36 = 101,
    imCapabilityAnswer71 = 102,
    imDialogCancelled = 300,
    imIndexPastEnd = 301,
    imInitDone = 400,
};

/// What the host asks of an asynchronous importer's entry.
enum aiSelector : std::int32_t
{
    aiInitiate = 0,
    aiCancel = 1,
    aiFlush = 2,
    aiSelector3 = 3,
    aiClose = 4,
    aiSelector5 = 5,
    aiSelector6 = 6,
    aiSelector7 = 7,
};

enum aiResult : std::int32_t
{
    aiDone = 0,
    aiUnsupported = 1,
    aiFailed = 2,
    aiNothingToGive = 3,
};

/// A four-character code with its first character in the highest byte.
consteval std::uint32_t FourCC(const char (&inCode)[5])
{
    return static_cast<std::uint32_t>(inCode[0] << 24 | inCode[1] << 16 | inCode[2] << 8 | inCode[3]);
}

/// Four characters as they lie in memory.
enum class CvPixelFormat : std::uint32_t
{
    BGRX32f = 0x78724742,  // "BGrx": four floats a pixel
    BGRX8u = 0x78726762,   // "bgrx": four bytes a pixel
    RawCPU = 0x42445240,   // "@RDB"
    RawGPU = 0x43445240,   // "@RDC"
    Unusable = 0x66646162, // "badf"
};
