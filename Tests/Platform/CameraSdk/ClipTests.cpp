/*
 * Makes clip files from recipes and checks what the SDK's Clip says of them: metadata, timecodes,
 * audio, sample layout and the status of requests that must fail. StoredLayout reads the header
 * straight from the bytes of a file, so the layout tests do not lean on Clip for positions; Unpad
 * uses it to rebuild a version 1 file. DecodeRaw fetches stored samples through an AsyncDecoder,
 * and ReadAudio turns the audio words into numbers at full scale 1. The last test checks how
 * processing settings are brought into range.
 */
#include "SdkFixture.h"

#include "Support/Probes.h"
#include "VireoSDK/Decoders.h"

#include <endian.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace VireoSDK {
namespace {

using Testing::ReadFile;
using Testing::WriteFile;

using Samples = std::vector<std::uint16_t>;

constexpr std::uint64_t kPage = 4096;

std::uint64_t RoundUpToPage(std::uint64_t inSize)
{
    // A size already on a page stays as it is: 4096 gives 4096, 4097 gives 8192 and 0 gives 0.
    return (inSize + kPage - 1) / kPage * kPage;
}

template <class T>
T ReadStored(std::string_view inFile, std::size_t inByte)
{
    T value;
    // Copied rather than read through a cast pointer, since a position in a string need not be
    // aligned for T. The file must hold the whole value from inByte on.
    std::memcpy(&value, inFile.substr(inByte, sizeof value).data(), sizeof value);
    return value;
}

std::string_view SampleBytes(const Samples& inSamples)
{
    // This is a view into the vector, so the samples must live as long as it is used. A temporary
    // lasts to the end of its full expression, which is enough for an append.
    return {reinterpret_cast<const char*>(inSamples.data()), inSamples.size() * sizeof inSamples[0]};
}

/// Where the stored header keeps what places the samples.
enum HeaderByte : std::size_t
{
    kVersionByte = 8,
    kMetadataBytesByte = 12,
    kWidthByte = 16,
    kHeightByte = 20,
    kFramesByte = 24,
    kTracksByte = 28,
    kAudioChannelsByte = 32,
    // This field is eight bytes wide, unlike the four-byte ones before it, and so runs up to the
    // end of the header at 48.
    kAudioSamplesByte = 40,
    kHeaderBytes = 48,
};

/// What the stored header says of the parts of a clip file.
struct StoredLayout
{
    explicit StoredLayout(std::string_view inFile)
    {
        // Widened to 64 bits here, so that the products below are not formed in 32 bits.
        const auto word = [&](HeaderByte inByte) { return std::uint64_t{ReadStored<std::uint32_t>(inFile, inByte)}; };
        // The audio takes one 32-bit word for each channel of each sample.
        const std::uint64_t audioWords =
            ReadStored<std::uint64_t>(inFile, kAudioSamplesByte) * word(kAudioChannelsByte);
        mPrefixBytes = kHeaderBytes + word(kMetadataBytesByte) + audioWords * sizeof(std::uint32_t);
        // For 67 by 65 this is 8710 bytes, which RoundUpToPage turns into a stride of 12288.
        mExposureBytes = word(kWidthByte) * word(kHeightByte) * sizeof(std::uint16_t);
        mExposures = word(kFramesByte) * word(kTracksByte);
    }

    std::uint64_t mPrefixBytes;   ///< The header, the metadata and the audio.
    std::uint64_t mExposureBytes; ///< One track of one frame.
    std::uint64_t mExposures;
};

/// The clip as it was written before the samples were laid on pages: version 1, and no padding.
std::string Unpad(const std::string& inFile)
{
    const StoredLayout layout(inFile);
    std::string file = inFile.substr(0, layout.mPrefixBytes);
    const std::uint32_t version = 1;
    file.replace(kVersionByte, sizeof version, reinterpret_cast<const char*>(&version), sizeof version);
    for (std::uint64_t index = 0; index < layout.mExposures; ++index)
    {
        // The first exposure starts on the page after the prefix and the others follow at
        // whole-page strides. Just the sample bytes are copied, so the zeros between exposures
        // drop out.
        const std::uint64_t position =
            RoundUpToPage(layout.mPrefixBytes) + index * RoundUpToPage(layout.mExposureBytes);
        file += inFile.substr(position, layout.mExposureBytes);
    }
    return file;
}

/// The stored samples of one track of one frame, or their means.
Samples DecodeRaw(const Clip& inClip, std::uint64_t inTrack, std::uint64_t inFrame,
                  SdkDecodeMode inMode = SdkDecodeMode::FullPremium)
{
    struct Job : AsyncDecompressJob
    {
        // Starts as a failure, so a job whose callback never runs does not pass for a decoded one.
        DecodeStatus mStatus = kStatusDecodeFailed;
    } job;
    job.mClip = &inClip;
    job.mVideoTrack = inTrack;
    job.mFrameNumber = inFrame;
    job.mMode = inMode;
    // The size depends on the clip and the mode, so both must be set before this line.
    job.mOutputSize = Decoder::GetOutputBufferSize(job);
    Samples samples(job.mOutputSize / sizeof(std::uint16_t));
    job.mOutputBuffer = samples.data();
    job.mCallback = [](AsyncDecompressJob* inJob, DecodeStatus inStatus) {
        static_cast<Job*>(inJob)->mStatus = inStatus;
    };

    AsyncDecoder decoder;
    decoder.Open(1);
    EXPECT_EQ(decoder.Submit(job), kStatusOK);
    // Close waits for accepted jobs. After it the callback has run, and the status and the samples
    // can be read without a lock.
    decoder.Close();
    EXPECT_EQ(job.mStatus, kStatusOK);
    return samples;
}

class ClipTest : public SdkFixture
{
protected:
    /// Interleaved, at a full scale of 1.
    std::vector<double> ReadAudio(bool inFloat, std::uint64_t inStart, std::uint64_t inCount)
    {
        const auto read = inFloat ? &Clip::ReadAudioFloat : &Clip::ReadAudioInt;
        // The count goes in as the number of samples wanted and comes back as the number
        // delivered, which sizes the result below.
        EXPECT_EQ((mClip.*read)(inStart, &inCount, mWords.data(), sizeof mWords), kStatusOK);
        // The number of channels is the number of bits set in the mask: a mask of 7 gives 3 values
        // for each sample.
        std::vector<double> values(inCount * std::popcount<std::uint32_t>(mClip.GetMetadataInt("channel_mask")));
        for (std::size_t index = 0; index < values.size(); ++index)
        {
            // The words are stored big-endian. As an integer, 0x40000000 times 2 to the power of
            // -31 is 0.5; as a float, the bits are taken as they are.
            const std::uint32_t word = be32toh(mWords.at(index));
            values[index] = inFloat ? std::bit_cast<float>(word) : static_cast<std::int32_t>(word) * 0x1p-31;
        }
        return values;
    }

    // Channel 0 sounds at 440 Hz, channel 1 at 880 Hz and so on, at half of full scale and 48000
    // samples a second.
    static double Tone(int inChannel, int inSample)
    {
        return 0.5 * std::sin(2 * std::numbers::pi * 440 * (inChannel + 1) * inSample / 48000);
    }

    // 384 words are 1536 bytes, three times the alignment. They divide evenly by 3 and by 32
    // channels, so a full buffer ends on a whole sample in both audio tests.
    alignas(512) std::array<std::uint32_t, 384> mWords{};
};

TEST_F(ClipTest, AClipIsWhatItsRecipeSaysEveryTime)
{
    // Positional values: 50 over 2 is the rate of 25 that is checked below. The odd width and
    // height cannot pass by being rounded to even ones.
    const ClipRecipe recipe{641, 361, 3, 50,
                            2,   2,   2, {{"camera_id", "Ö"}, {"clip_id", ""}, {"pixel_aspect_ratio", "1.5"}}};
    Open(recipe);
    EXPECT_EQ(std::tuple(mClip.GetWidth(), mClip.GetHeight(), mClip.GetFrameCount()), std::tuple(641u, 361u, 3u));
    EXPECT_EQ(mClip.GetFrameRate(), 25);
    EXPECT_EQ(mClip.GetVideoTrackCount(), 2u);
    EXPECT_EQ(mClip.GetMetadataInt("hdr_mode"), 2);
    EXPECT_EQ(mClip.GetMetadataString("camera_id"), "Ö");
    // A text asked for as a number gives 0 and not an error. An item with an empty value counts as
    // absent.
    EXPECT_EQ(mClip.GetMetadataInt("camera_id"), 0);
    EXPECT_EQ(mClip.GetMetadataFloat("pixel_aspect_ratio"), 1.5f);
    EXPECT_FALSE(mClip.HasMetadata("clip_id"));

    // Two files from one recipe must match byte for byte, so neither the time nor the file name
    // may enter this one. The .TEV ending below does change the recorded format.
    MakeClip(mFolder / "again.vrw", recipe);
    EXPECT_TRUE(ReadFile(mFolder / "again.vrw") == ReadFile(mPath));
    MakeClip(mFolder / "other.TEV", recipe);
    EXPECT_EQ(Clip((mFolder / "other.TEV").c_str()).GetMetadataString("vrwcode"), "T-RAW");
}

TEST_F(ClipTest, ABadRecipeOrAFailedWriteLeavesNoFile)
{
    // Each recipe has a single value that MakeClip must refuse.
    for (const ClipRecipe& recipe : std::vector<ClipRecipe>{{.mWidth = 63},
                                                            {.mHeight = 4321},
                                                            {.mFrames = 0},
                                                            {.mRateNumerator = 0},
                                                            {.mTracks = 3},
                                                            {.mAudioChannels = 33}})
        EXPECT_THROW(MakeClip(mPath, recipe), std::runtime_error);

    Testing::FaultSites faults;
    faults.Fail("file.write", 3);
    EXPECT_THROW(MakeClip(mPath, {.mWidth = 64, .mHeight = 64}), std::runtime_error);
    // The folder is listed whole, so a half-written file under a temporary name would be found
    // too.
    EXPECT_TRUE(Testing::ListFolder(mFolder.Path()).empty());
}

TEST_F(ClipTest, OnlyAWholeClipLoadsAndOnlyWhileTheSdkIsInitialized)
{
    OpenSmall({}, 1);
    const std::string whole = ReadFile(mPath);
    // Overwrites four bytes with FF in a copy of the file. Positions 0 to 48 in steps of 4 give 13
    // such copies, next to the empty file and the two that are cut.
    const auto withOnes = [&](std::size_t inPosition) { return std::string(whole).replace(inPosition, 4, 4, '\xFF'); };
    std::vector<std::string> broken = {"", whole.substr(0, 20), whole.substr(0, whole.size() - 1)};
    for (std::size_t position = 0; position <= 48; position += 4) // Each field, and the first item's length.
        broken.push_back(withOnes(position));

    for (const std::string& bytes : broken)
    {
        EXPECT_EQ(mClip.Load(WriteFile(mFolder / "bad.vrw", bytes).c_str()), kStatusNotAClip) << &bytes - broken.data();
        // mClip held a good clip before the loop, so a failed load must also let go of what was
        // loaded earlier.
        EXPECT_EQ(mClip.GetWidth(), 0u);
    }
    EXPECT_EQ(mClip.GetEdgeTimecode(0), "");
    EXPECT_EQ(mClip.WriteVmdSettings({}), kStatusNotLoaded);
    EXPECT_EQ(mClip.Load((mFolder / "none.vrw").c_str()), kStatusFileNotFound);

    // This has to come last, as the good file at mPath no longer loads afterwards.
    SdkFinalize();
    EXPECT_EQ(mClip.Load(mPath.c_str()), kStatusNotInitialized);
}

/// Neither the audio nor a track ends on a page.
const ClipRecipe kUnevenClip{.mWidth = 67, .mHeight = 65, .mFrames = 2, .mTracks = 2, .mAudioChannels = 1};

TEST_F(ClipTest, EachTrackOfEachFrameStartsOnAPageAfterZeros)
{
    Open(kUnevenClip);
    const std::string file = ReadFile(mPath);
    const StoredLayout layout(file);

    std::string expected = file.substr(0, layout.mPrefixBytes);
    for (std::uint64_t frame = 0; frame < kUnevenClip.mFrames; ++frame)
    {
        for (std::uint64_t track = 0; track < kUnevenClip.mTracks; ++track)
        {
            // The padding goes in front of each exposure, never behind the last, so the file must
            // end with its last sample. Within a frame the tracks follow one another.
            expected.resize(RoundUpToPage(expected.size()), '\0');
            expected += SampleBytes(DecodeRaw(mClip, track, frame));
        }
    }
    EXPECT_TRUE(file == expected);
}

// Opens the same samples in both layouts and compares raw samples and developed pictures. If the
// version were ignored, the old file would be read at padded positions.
TEST_F(ClipTest, AClipWithUnpaddedSamplesStillOpensToTheSamePictures)
{
    Open(kUnevenClip);
    const std::string unpadded = Unpad(ReadFile(mPath));
    const Clip old(WriteFile(mFolder / "old.vrw", unpadded).c_str());
    ASSERT_EQ(old.GetStatus(), kStatusOK);

    std::vector<std::uint32_t> pixels(kUnevenClip.mWidth * kUnevenClip.mHeight), oldPixels(pixels.size());
    const auto develop = [&](const Clip& inClip, std::uint64_t inTrack, std::vector<std::uint32_t>& outPixels) {
        const SdkDecodeJob job{.mBuffer = outPixels.data(), .mBufferSize = outPixels.size() * sizeof outPixels[0]};
        EXPECT_EQ(inClip.DecodeVideoFrame(inTrack, 1, job), kStatusOK);
    };
    for (std::uint64_t track = 0; track < kUnevenClip.mTracks; ++track)
    {
        for (std::uint64_t frame = 0; frame < kUnevenClip.mFrames; ++frame)
        {
            for (const SdkDecodeMode mode : {SdkDecodeMode::FullPremium, SdkDecodeMode::QuarterGood})
                EXPECT_TRUE(DecodeRaw(old, track, frame, mode) == DecodeRaw(mClip, track, frame, mode))
                    << "track " << track << ", frame " << frame << ", mode " << static_cast<int>(mode);
        }
        develop(mClip, track, pixels);
        develop(old, track, oldPixels);
        EXPECT_TRUE(oldPixels == pixels) << "track " << track;
    }

    // One byte short of the unpadded size must be refused as well, so the length check has to
    // follow the layout of version 1.
    const Clip cut(WriteFile(mFolder / "cut.vrw", unpadded.substr(0, unpadded.size() - 1)).c_str());
    EXPECT_EQ(cut.GetStatus(), kStatusNotAClip);
}

// At 60000 over 1001 a number stands for two frames, with a point for the first and a colon for
// the second: frame 24 gives 12 with a point, and a start of 24 plus 1 is 25, which gives 12 with
// a colon. A day wraps to zero. With a rate of 0 and an unreadable start, counting begins at zero
// and each frame takes a second.
TEST_F(ClipTest, TimecodesCountFramesOrPairsOfThem)
{
    const struct
    {
        const char *mRate, *mStart;
        std::uint64_t mFrame;
        const char* mExpected;
    } cases[] = {{"24000", "01:00:59:23", 1, "01:01:00:00"},  {"30030", "01:00:00:00", 29, "01:00:00:29"},
                 {"60000", "01:00:00:00", 24, "01:00:00.12"}, {"60000", "01:00:00:24", 1, "01:00:00:12"},
                 {"24000", "23:59:59:23", 2, "00:00:00:01"},  {"0", "nonsense", 3, "00:00:03:00"}};
    for (const auto& test : cases)
    {
        OpenSmall({{"framerate_numerator", test.mRate}, {"start_absolute_timecode", test.mStart}});
        EXPECT_EQ(mClip.GetAbsoluteTimecode(test.mFrame), test.mExpected);
    }
    OpenSmall({{"framerate_denominator", "0"}});
    EXPECT_EQ(mClip.GetFrameRate(), 0);
    EXPECT_EQ(mClip.GetEdgeTimecode(0), "01:00:00:00");
}

TEST_F(ClipTest, AudioIsAToneForEachChannelInEitherKind)
{
    for (const char* format : {"0", "1"})
    {
        Open(
            {.mWidth = 64, .mHeight = 64, .mFrames = 25, .mAudioChannels = 3, .mMetadata = {{"audio_format", format}}});
        for (const bool asFloat : {false, true})
        {
            // 1000 samples are asked for, but 384 words hold 128 samples of 3 channels. The range
            // also crosses the end of the first second at 48000.
            const std::vector<double> values = ReadAudio(asFloat, 47990, 1000);
            ASSERT_EQ(values.size(), mWords.size()) << "cut to the buffer";
            for (int index = 0; index < std::ssize(values); ++index)
                ASSERT_NEAR(values[index], Tone(index % 3, 47990 + index / 3), 1e-6);
        }
    }
    // 25 frames last 25 * 1001 * 2 = 50050 samples, so two are left from here. The start below
    // would wrap around if the count were added to it unchecked.
    EXPECT_EQ(ReadAudio(false, 50050 - 2, 10).size(), 2u * 3);
    EXPECT_TRUE(ReadAudio(false, UINT64_MAX, 10).empty());

    std::uint64_t count = 1;
    EXPECT_EQ(mClip.ReadAudioInt(0, &count, &mWords[1], 64), kStatusInvalidArgument);
}

TEST_F(ClipTest, AudioFollowsTheChannelMaskWhateverIsStored)
{
    // The mask claims 32 channels while one is stored. The buffer then holds 384 / 32 = 12
    // samples, value 32 is channel 0 of sample 8, and value 33 is a channel with nothing stored,
    // which reads as silence.
    OpenSmall({{"channel_mask", "4294967295"}}, 1);
    const std::vector<double> values = ReadAudio(false, 7, 100);
    ASSERT_EQ(values.size(), mWords.size());
    EXPECT_NEAR(values[32], Tone(0, 8), 1e-6);
    EXPECT_EQ(values[33], 0);

    for (const auto& [mask, channels] : {std::pair("0", 2u), std::pair("3", 0u)})
    {
        OpenSmall({{"channel_mask", mask}}, channels);
        // Starts at 1, so the 0 below must have been written by the call. An empty mask hides
        // stored channels, and a mask without stored channels gives no audio either.
        std::uint64_t info = 1;
        mClip.GetAudioInfo(info);
        EXPECT_EQ(info, 0u);
        EXPECT_TRUE(ReadAudio(false, 0, 10).empty());
    }
}

TEST_F(ClipTest, AClipThatIsCutOrDeletedFailsItsRequests)
{
    // The clip is loaded before its file changes, so these requests have to notice at the time
    // they read. 4000 bytes end before the first page on which samples can start.
    for (const bool deleted : {false, true})
    {
        OpenSmall({}, 1);
        if (deleted)
            std::filesystem::remove(mPath);
        else
            std::filesystem::resize_file(mPath, 4000);

        std::uint64_t count = 1;
        Settings settings;
        const SdkDecodeJob job{.mMode = SdkDecodeMode::EighthGood, .mBuffer = mWords.data(), .mBufferSize = 8 * 8 * 4};
        EXPECT_EQ(mClip.DecodeVideoFrame(0, job), kStatusReadFailed);
        EXPECT_EQ(mClip.ReadAudioInt(0, &count, mWords.data(), sizeof mWords), kStatusReadFailed);
        EXPECT_EQ(mClip.GetWhiteBalanceAtPoint(settings, 0, 0.5f, 0.5f), kStatusReadFailed);
    }
}

TEST(LimitProcessingSettings, MendsValuesAndLeavesCodesAndTheLutAlone)
{
    Settings settings{.mColorVersion = 9,
                      .mKelvin = NAN,
                      .mTint = -INFINITY,
                      .mISO = UINT64_MAX,
                      .mGammaCurve = 6,
                      .mColorSpace = -7,
                      .mTEB = 200,
                      .mLutHandle = 5,
                      .mLutEnabled = 1,
                      .mHighlightRollOff = -1};
    settings.mRedCurve[2] = NAN;
    settings.mRedCurve[9] = 3;
    LimitProcessingSettings(settings);
    // Numbers beyond a limit go to that limit, while NaN and the unknown colour version go back to
    // the default. Comparing all bytes also covers the curve and the settings not named here.
    EXPECT_EQ(BytesOf(settings), BytesOf({.mTint = -100,
                                          .mISO = 25600,
                                          .mGammaCurve = 6,
                                          .mColorSpace = -7,
                                          .mTEB = 1,
                                          .mLutHandle = 5,
                                          .mLutEnabled = 1,
                                          .mHighlightRollOff = 0}));
}

} // namespace
} // namespace VireoSDK
