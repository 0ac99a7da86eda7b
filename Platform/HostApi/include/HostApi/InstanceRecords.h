#pragma once

// Records of the selectors that set the module up, and open and describe a clip.
// Like all the host's records they are packed, and named only as far as the importer knows them.

#include "HostApi/TextField.h"
#include "HostApi/Types.h"

/// param1 of imInit. What each capability means is the host's affair; they go by their byte.
struct [[gnu::packed]] imInitRec
{
    std::uint8_t mHostOwned0[8];
    std::uint32_t mCapabilities8To64[15];
    std::uint32_t mHostOwned68;
    std::uint32_t mCapability72;
    std::uint32_t mHostOwned76[2];
    std::uint32_t mCapability84;
    std::uint32_t mHostOwned88;
    std::uint32_t mCapability92;
    std::uint32_t mHostOwned96;
    std::uint32_t mCapability100;
};
PIN_OFFSET(imInitRec, mCapabilities8To64, 8);
PIN_OFFSET(imInitRec, mCapability72, 72);
PIN_OFFSET(imInitRec, mCapability84, 84);
PIN_OFFSET(imInitRec, mCapability92, 92);
PIN_OFFSET(imInitRec, mCapability100, 100);

/// The start of the records of most selectors, also of those that the importer does not serve.
struct [[gnu::packed]] imInstanceRec
{
    void* mInstance;
};

/// param2 of imSelector38.
struct [[gnu::packed]] imSelector38Rec
{
    void* mInstance;
    std::uint32_t mAnswer;
};
PIN_OFFSET(imSelector38Rec, mAnswer, 8);

/// param1 of imOpenClip; other selectors pass it along unread.
struct [[gnu::packed]] imFileAccessRec8
{
    std::uint64_t mFileReference; ///< 1 once the clip is open.
};

/// param2 of imOpenClip.
struct [[gnu::packed]] imOpenClipRec
{
    std::uint8_t mHostOwned0[12];
    const char16_t* mPath;
    std::uint8_t mHostOwned20[16];
    void* mInstance;
    std::uint8_t mHostOwned44[8];
    std::int32_t mClipIdentity;
};
PIN_OFFSET(imOpenClipRec, mPath, 12);
PIN_OFFSET(imOpenClipRec, mInstance, 36);
PIN_OFFSET(imOpenClipRec, mClipIdentity, 52);

enum imSampleKind : std::uint32_t
{
    imSampleKindFloat = 6,
    imSampleKindInteger = 9,
};

/// param2 of imGetInfo9 and imCreateInstance. Fields that go by their byte hold constants that the host expects.
struct [[gnu::packed]] imStreamInfoRec
{
    std::uint8_t mHasVideo;
    std::uint8_t mHasAudio;
    std::uint32_t mWidth;
    std::uint32_t mHeight;
    std::uint8_t mHostOwned10[2];
    std::uint16_t mBitDepth;
    std::uint32_t mCodecTag;
    std::uint16_t mConstant18;
    std::uint8_t mHostOwned20[2];
    std::uint8_t mConstant22;
    std::uint8_t mHostOwned23[3];
    std::uint32_t mConstant26;
    std::uint8_t mConstant30;
    std::uint8_t mIsStill;
    std::uint8_t mConstant32;
    std::uint8_t mHostOwned33;
    std::uint32_t mPixelAspectNumerator;
    std::uint32_t mPixelAspectDenominator;
    std::uint8_t mConstant42;
    std::uint8_t mHostOwned43[7];
    std::uint32_t mConstant50;
    std::uint64_t mConstant54;
    std::uint32_t mConstant62;
    std::uint64_t mConstant66;
    std::uint8_t mHostOwned74[24];
    std::uint32_t mConstant98;
    std::uint8_t mHostOwned102[60];
    std::uint32_t mFrameRateNumerator;
    std::uint32_t mFrameRateDenominator;
    std::uint32_t mDuration; ///< In units of which a frame has mFrameRateDenominator.
    std::uint32_t mChannelCount;
    float mSampleRate;
    std::uint32_t mSampleKind;
    std::uint64_t mSampleFrames;
    std::uint32_t mConstant194;
    void* mInstance;
    void* mOptions; ///< The stored settings record: a block of the host's memory functions, or null.
    std::uint8_t mConstant214;
    std::uint32_t mStreamIndex;
    std::uint8_t mHostOwned219[517];
    std::uint8_t mConstant736;
    std::uint8_t mHostOwned737[4100];
    UTF16Field<29> mSourceSettingsMatchName;
};
PIN_OFFSET(imStreamInfoRec, mHasAudio, 1);
PIN_OFFSET(imStreamInfoRec, mWidth, 2);
PIN_OFFSET(imStreamInfoRec, mHeight, 6);
PIN_OFFSET(imStreamInfoRec, mBitDepth, 12);
PIN_OFFSET(imStreamInfoRec, mCodecTag, 14);
PIN_OFFSET(imStreamInfoRec, mConstant18, 18);
PIN_OFFSET(imStreamInfoRec, mConstant22, 22);
PIN_OFFSET(imStreamInfoRec, mConstant26, 26);
PIN_OFFSET(imStreamInfoRec, mConstant30, 30);
PIN_OFFSET(imStreamInfoRec, mIsStill, 31);
PIN_OFFSET(imStreamInfoRec, mConstant32, 32);
PIN_OFFSET(imStreamInfoRec, mPixelAspectNumerator, 34);
PIN_OFFSET(imStreamInfoRec, mPixelAspectDenominator, 38);
PIN_OFFSET(imStreamInfoRec, mConstant42, 42);
PIN_OFFSET(imStreamInfoRec, mConstant50, 50);
PIN_OFFSET(imStreamInfoRec, mConstant54, 54);
PIN_OFFSET(imStreamInfoRec, mConstant62, 62);
PIN_OFFSET(imStreamInfoRec, mConstant66, 66);
PIN_OFFSET(imStreamInfoRec, mConstant98, 98);
PIN_OFFSET(imStreamInfoRec, mFrameRateNumerator, 162);
PIN_OFFSET(imStreamInfoRec, mFrameRateDenominator, 166);
PIN_OFFSET(imStreamInfoRec, mDuration, 170);
PIN_OFFSET(imStreamInfoRec, mChannelCount, 174);
PIN_OFFSET(imStreamInfoRec, mSampleRate, 178);
PIN_OFFSET(imStreamInfoRec, mSampleKind, 182);
PIN_OFFSET(imStreamInfoRec, mSampleFrames, 186);
PIN_OFFSET(imStreamInfoRec, mConstant194, 194);
PIN_OFFSET(imStreamInfoRec, mInstance, 198);
PIN_OFFSET(imStreamInfoRec, mOptions, 206);
PIN_OFFSET(imStreamInfoRec, mConstant214, 214);
PIN_OFFSET(imStreamInfoRec, mStreamIndex, 215);
PIN_OFFSET(imStreamInfoRec, mConstant736, 736);
PIN_OFFSET(imStreamInfoRec, mSourceSettingsMatchName, 4837);

/// param2 of imDescribeClip.
struct [[gnu::packed]] imDetailsRec
{
    void* mInstance;
    std::uint8_t mHostOwned[8];
    std::uint32_t mBufferSize;
    char* mBuffer; ///< Null asks for the size.
};
PIN_OFFSET(imDetailsRec, mBufferSize, 16);
PIN_OFFSET(imDetailsRec, mBuffer, 20);

struct [[gnu::packed]] imTimecode
{
    TextField<18> mText;
    std::uint32_t mRateNumerator;
    std::uint32_t mRateDenominator;
};

/// param2 of imGetTimecodeInfo.
struct [[gnu::packed]] imTimecodeRec
{
    void* mInstance;
    const void* mOptions;
    imTimecode mPrimary;
    imTimecode mAlternate;
    TextField<40> mReelName;
    TextField<40> mAlternateReelName;
    TextField<256> mPresetName;
    std::uint32_t mIsValid;
};
PIN_OFFSET(imTimecodeRec, mOptions, 8);
PIN_OFFSET(imTimecodeRec, mPrimary, 16);
PIN_OFFSET(imTimecodeRec, mPrimary.mRateNumerator, 34);
PIN_OFFSET(imTimecodeRec, mPrimary.mRateDenominator, 38);
PIN_OFFSET(imTimecodeRec, mAlternate, 42);
PIN_OFFSET(imTimecodeRec, mAlternate.mRateNumerator, 60);
PIN_OFFSET(imTimecodeRec, mAlternate.mRateDenominator, 64);
PIN_OFFSET(imTimecodeRec, mReelName, 68);
PIN_OFFSET(imTimecodeRec, mAlternateReelName, 108);
PIN_OFFSET(imTimecodeRec, mPresetName, 148);
PIN_OFFSET(imTimecodeRec, mIsValid, 404);

/// param2 of imReadAudio.
struct [[gnu::packed]] imAudioRec
{
    std::int64_t mStart;
    std::uint32_t mCount;
    float** mBuffers;
    void* mInstance;
};
PIN_OFFSET(imAudioRec, mCount, 8);
PIN_OFFSET(imAudioRec, mBuffers, 12);
PIN_OFFSET(imAudioRec, mInstance, 20);

/// param2 of imGetInstancePrefs.
struct [[gnu::packed]] imGetInstancePrefsRec
{
    void* mInstance;
    void* mOptions; ///< Null asks for the size.
    std::uint32_t mOptionsSize;
    std::uint8_t mQuiet; ///< The default record, without a dialog.
};
PIN_OFFSET(imGetInstancePrefsRec, mOptions, 8);
PIN_OFFSET(imGetInstancePrefsRec, mOptionsSize, 16);
PIN_OFFSET(imGetInstancePrefsRec, mQuiet, 20);

/// Any other command fills the block.
enum imSourceSettingsCommand : std::uint32_t
{
    imCommandFill = 1,
    imCommandSaveSidecar = 2,
    imCommandReset = 3,
    imCommandPickWhiteBalance = 4,
};

/// What a source-settings command works on. To the host, the importer's own records in it are only bytes.
struct [[gnu::packed]] imSourceSettingsBlock
{
    std::uint32_t mCommand;
    std::uint8_t mHostOwned[4];
    std::byte mAsShotSettings[368];
    std::byte mOptions[1551];
    std::byte mClipInfo[4185];
    TextField<1024> mLutName;
};
PIN_OFFSET(imSourceSettingsBlock, mAsShotSettings, 8);
PIN_OFFSET(imSourceSettingsBlock, mOptions, 376);
PIN_OFFSET(imSourceSettingsBlock, mClipInfo, 1927);
PIN_OFFSET(imSourceSettingsBlock, mLutName, 6112);

/// param2 of imPerformSourceSettingsCommand.
struct [[gnu::packed]] imSourceSettingsCommandRec
{
    imSourceSettingsBlock* mBlock;
    std::uint8_t mHostOwned[4];
    void* mInstance;
};
PIN_OFFSET(imSourceSettingsCommandRec, mInstance, 12);
