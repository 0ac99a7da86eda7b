/*
 * Checks what the importer reports for a clip's video stream and for its mono audio streams. Some
 * tests build a query with MakeQuery, send it through Call(81) and compare the whole record, byte
 * by byte, with a copy that holds the expected changes, so a write in the wrong place fails just
 * as a missing one does. The others ask the clip itself, through GetVideoStream and
 * ListAudioStreams, and look at single fields. The clips come from recipes whose metadata the
 * tests alter.
 */
#include "SelectorTest.h"

namespace Testing {
namespace {

class Streams : public SelectorTest
{
protected:
    /// Larger than the record, with a current options block that the importer has no reason to replace.
    std::string MakeQuery(const Host::Clip& inClip, std::uint32_t inStream)
    {
        // The record holds a raw pointer to this block, so the fixture has to own it while the
        // call may read it. A further MakeQuery puts a new block in its place, so a record must be
        // sent before the next one is made.
        mOptions = Host::MakeBlock(inClip.GetOptions());
        std::string record(5000, kUntouched);
        Poke<void*>(record, 198, inClip.GetInstance());
        Poke<void*>(record, 206, mOptions.get());
        Poke<std::uint32_t>(record, 215, inStream);
        return record;
    }

    void TearDown() override
    {
        // GoogleTest destroys the fixture's members after TearDown, so without this line the block
        // would outlive whatever the base class takes down.
        mOptions.reset();
        SelectorTest::TearDown();
    }

    Host::Block mOptions;
};

TEST_F(Streams, TheVideoStreamHasItsFieldsAndNoOthers)
{
    std::string record = MakeQuery(OpenClip(SmallClip({{"pixel_aspect_ratio", "1.25"}})), 0);

    // Each entry is a byte offset, a width and a value. The numbers at 162 to 170 belong together:
    // 24000 steps to the second, 1001 steps to a frame, and 3 frames of 1001 make 3003.
    const struct
    {
        std::size_t mByte;
        std::size_t mWidth;
        std::uint64_t mValue;
    } kFields[] = {{0, 1, 1},   {1, 1, 0},  {2, 4, 128},     {6, 4, 64},     {12, 2, 32},    {14, 4, 0x56525743},
                   {18, 2, 0},  {22, 1, 5}, {26, 4, 0},      {30, 1, 0},     {31, 1, 0},     {32, 1, 0},
                   {34, 4, 5},  {38, 4, 4}, {42, 1, 0},      {50, 4, 1},     {54, 8, 1},     {62, 4, 0},
                   {66, 8, 0},  {98, 4, 1}, {162, 4, 24000}, {166, 4, 1001}, {170, 4, 3003}, {194, 4, 0},
                   {214, 1, 0}, {736, 1, 0}};
    // Copied before the call, so the filler and the pointers are part of what has to come back
    // unchanged.
    std::string expected = record;
    for (const auto& field : kFields)
        PokeBytes(expected, field.mByte, AsBytes(field.mValue).substr(0, field.mWidth));
    PokeBytes(expected, 4837, AsBytes(u"QX.VLMX VIREO.SourceSettings"));

    EXPECT_EQ(Call(81, record.data()), 0);
    EXPECT_SAME_BYTES(record, expected);
}

TEST_F(Streams, ALongClipIsCountedWhollyWithItsRateInLowestTermsWhereItMustBe)
{
    // 150 frames of a denominator of 3 * 10^7 are more steps than 32 bits can count.
    const struct
    {
        const char* mNumerator;
        const char* mDenominator;
        std::uint32_t mRateNumerator;
        std::uint32_t mRateDenominator;
    } kCases[] = {
        {"720000000", "30000000", 24, 1},
        {"720000000", "30030000", 24000, 1001},
        {"48000", "2002", 48000, 2002}, // Fits as it is recorded.
    };
    // The first two rates must be reduced: 720000000/30030000 shares the factor 30000 and becomes
    // 24000/1001. The third needs only 150 * 2002 = 300300 steps, so it stays as it is although it
    // could be reduced too.
    for (const auto& rate : kCases)
    {
        VireoSDK::ClipRecipe recipe =
            SmallClip({{"framerate_numerator", rate.mNumerator}, {"framerate_denominator", rate.mDenominator}});
        recipe.mFrames = 150;
        const Host::Clip& clip = OpenClip(recipe);
        const imStreamInfoRec video = clip.GetVideoStream();
        EXPECT_EQ(clip.GetFrameCount(), 150u) << rate.mNumerator << '/' << rate.mDenominator;
        EXPECT_EQ(std::uint32_t{video.mFrameRateNumerator}, rate.mRateNumerator);
        EXPECT_EQ(std::uint32_t{video.mFrameRateDenominator}, rate.mRateDenominator);
    }
}

// The format name is matched exactly: lower-case t-raw and an empty name both end at the tag that
// VRW TE 2 has.
TEST_F(Streams, TheCodecTagAndTheStillFlagFollowTheClip)
{
    for (const auto& [format, tag] : std::map<std::string, std::uint32_t>{{"T-RAW", 0x54524157},
                                                                          {"VRW TE", 0x54565257},
                                                                          {"VRW TE 2", 0x56525743},
                                                                          {"t-raw", 0x56525743},
                                                                          {"", 0x56525743}})
        EXPECT_EQ(std::uint32_t{OpenClip(SmallClip({{"vrwcode", format}})).GetVideoStream().mCodecTag}, tag) << format;

    EXPECT_EQ(OpenClip({.mWidth = 64, .mHeight = 64, .mFrames = 1}).GetVideoStream().mIsStill, 1);
}

TEST_F(Streams, TheMatchNameCanBeSwitchedOff)
{
    // Of these three texts only the exact lower-case one switches the name on. It comes last, so
    // the loop ends with the name switched on.
    for (const std::string setting : {"false", "TRUE", "true"})
    {
        velacore::debug::DebugDatabase::Set("UseNewVireoSourceSettings", setting);
        EXPECT_EQ(OpenClip().GetVideoStream().mSourceSettingsMatchName.Get().empty(), setting != "true") << setting;
    }
}

// The channels are streams 1 to 4, after the video at 0. The call answers 18 while another stream
// follows and 0 for the last one.
TEST_F(Streams, EachChannelIsAMonoStreamAndTheLastReportsTheUsage)
{
    VireoSDK::ClipRecipe recipe = SoundClip(4);
    recipe.mFrames = 100;
    const std::string path = MakeClip(recipe);
    const Host::Clip& clip = OpenClip(path);
    EXPECT_EQ(Call(81, MakeQuery(clip, 0).data()), 18);

    for (std::uint32_t stream = 1; stream <= 4; ++stream)
    {
        std::string record = MakeQuery(clip, stream);
        std::string expected = record;
        // The length is spelled out because the text begins with a zero byte, which would
        // otherwise end it at once.
        PokeBytes(expected, 0, {"\0\1", 2});
        Poke<std::uint32_t>(expected, 174, 1);
        Poke<float>(expected, 178, 48000);
        Poke<std::uint32_t>(expected, 182, 9);
        // 100 frames of 1001/24000 s last about 4.17 s, which is 200200 samples at 48000 a second.
        Poke<std::uint64_t>(expected, 186, 200200);
        Poke<std::uint32_t>(expected, 194, 0);

        EXPECT_EQ(Call(81, record.data()), stream < 4 ? 18 : 0);
        EXPECT_SAME_BYTES(record, expected);
        EXPECT_EQ(mLog.Count("Usage: Imported " + path + " with audio of type in24"), stream < 4 ? 0 : 1);
    }
}

// A clip that names no format is treated like format 2. Three clips are opened, but just one may
// be logged as fl32.
TEST_F(Streams, OnlyFormat1IsFloat)
{
    for (const auto& [format, kind] : std::map<std::string, std::uint32_t>{{"1", 6}, {"2", 9}, {"", 9}})
        EXPECT_EQ(
            std::uint32_t{OpenClip(SoundClip(1, {{"audio_format", format}})).ListAudioStreams().at(0).mSampleKind},
            kind);
    EXPECT_EQ(mLog.Count("of type fl32"), 1);
}

TEST_F(Streams, TheUsageSuiteIsAskedForEachTimeAndMayBeMissing)
{
    const std::string site = "host.suite:Tessera Importer Usage Reporting Suite";
    Host::Clip& clip = OpenClip(SoundClip(1));
    // Losing the suite may cost nothing but the usage line, so the stream is still listed. The
    // same clip reports its usage after Release, which shows that the failure was not remembered.
    mFaults.Fail(site);
    EXPECT_EQ(clip.ListAudioStreams().size(), 1u);
    EXPECT_EQ(mLog.Count("Usage: "), 0);

    mFaults.Release(site);
    clip.ListAudioStreams();
    EXPECT_EQ(mLog.Count("Usage: "), 1);
}

TEST_F(Streams, TheSampleCountHasAll64Bits)
{
    // At one frame in 100000 seconds, 3 frames hold 14400000000 samples, over three times what 32
    // bits can count. The ull in the expected value keeps that product out of int arithmetic.
    Host::Clip& clip = OpenClip(SoundClip(1, {{"framerate_numerator", "1"}, {"framerate_denominator", "100000"}}));
    EXPECT_EQ(std::uint64_t{clip.ListAudioStreams().at(0).mSampleFrames}, 3 * 100000ull * 48000);
}

} // namespace
} // namespace Testing
