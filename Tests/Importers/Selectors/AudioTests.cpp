/*
 * Reads audio through the importer and compares it with the tones that the test clips are made of.
 * Read fetches samples and gives the result code; ExpectTone calculates the sample expected at
 * each position. After a read, GetNextSample shows where the importer thinks the next one will
 * start. That position belongs to the clip, so the tests which check it depend on the order of
 * their reads.
 */
#include "SelectorTest.h"

#include <cmath>
#include <numbers>

namespace Testing {
namespace {

// Three seconds at 48000 samples a second, 144000 in all.
constexpr std::int64_t kSamples = 3 * 48000;

class Audio : public SelectorTest
{
protected:
    /// Three seconds: more than two fillings of the importer's work buffer.
    Host::Clip& OpenSound(std::uint32_t inChannels, const char* inFormat = "0")
    {
        VireoSDK::ClipRecipe recipe = SoundClip(inChannels, {{"audio_format", inFormat}});
        recipe.mRateNumerator = recipe.mRateDenominator = 1;
        return OpenClip(recipe);
    }

    int Read(Host::Clip& ioClip, std::uint32_t inChannel, std::int64_t inStart, std::size_t inCount)
    {
        // The tones stay between -0.5 and 0.5, so a 9 left in the buffer shows a sample that was
        // not written.
        mSamples = std::vector<float>(inCount, 9);
        return ResultOf([&] { ioClip.ReadAudio(inChannel, inStart, mSamples); });
    }

    /// The channel's tone up to the clip's end, then silence.
    void ExpectTone(Host::Clip& ioClip, std::uint32_t inChannel, std::int64_t inStart, std::size_t inCount)
    {
        ASSERT_EQ(Read(ioClip, inChannel, inStart, inCount), 0);
        std::int64_t position = inStart;
        for (const float sample : mSamples)
        {
            // Each channel has a pitch of its own, a multiple of 440 Hz: channel 0 has 440 and
            // channel 3 has 1760. A read from the wrong channel therefore does not match.
            const double phase = 2 * std::numbers::pi * 440 * (inChannel + 1) * static_cast<double>(position) / 48000;
            ASSERT_NEAR(sample, position < kSamples ? 0.5 * std::sin(phase) : 0, 1e-6) << "sample " << position;
            ++position;
        }
    }

    // Reads the position straight from the clip info record, at byte 3648. It is -1 as long as
    // there has been no audio stream.
    std::int64_t GetNextSample(const Host::Clip& inClip) { return Peek<std::int64_t>(GetClipInfo(inClip), 3648); }

    std::vector<float> mSamples;
};

TEST_F(Audio, EachStreamIsItsOwnChannelInBothKindsOfSample)
{
    for (const char* format : {"0", "1"})
    {
        Host::Clip& clip = OpenSound(4, format);
        // Channels out of order, each from the same start, so that no read simply continues the
        // one before.
        for (const std::uint32_t channel : {0, 3, 1})
            ExpectTone(clip, channel, 1001, 500);
        EXPECT_EQ(GetNextSample(clip), 1501);
    }
}

TEST_F(Audio, ALongRequestIsFilledAndEndsInSilence)
{
    Host::Clip& clip = OpenSound(2);
    // Asks for 214000 samples from position 7: 143993 of them are tone and the last 70007 silence.
    // The next position is then the clip's end at 144000, not the end of the request.
    ExpectTone(clip, 1, 7, kSamples + 70000);
    EXPECT_EQ(GetNextSample(clip), kSamples);
    // One last sample of tone, then two of silence.
    ExpectTone(clip, 0, kSamples - 1, 3);
}

TEST_F(Audio, NoSamplesAnswer5)
{
    Host::Clip& clip = OpenSound(2);
    float sample = 0;
    float* buffer = &sample;
    // Goes to the selector directly, as the first audio request for this clip.
    imAudioRec beforeAnyAudioStream = {0, 1, &buffer, clip.GetInstance()};
    EXPECT_EQ(Call(25, &beforeAnyAudioStream), 5);
    EXPECT_EQ(GetNextSample(clip), -1);

    EXPECT_EQ(Read(clip, 2, 0, 10), 5) << "no such channel";
    EXPECT_EQ(Read(clip, 0, 0, 0), 5);
    EXPECT_EQ(Read(clip, 0, -1, 10), 5);
    // Adding the count to this start would overflow 64 bits, so the request has to be refused and
    // not wrap around to a valid range.
    EXPECT_EQ(Read(clip, 0, INT64_MAX, 10), 5);
    // A start at the end has no tone to give and is an error, whereas a start one sample earlier
    // is filled up with silence.
    EXPECT_EQ(Read(clip, 0, kSamples, 10), 5);
    EXPECT_EQ(GetNextSample(clip), kSamples);
    EXPECT_EQ(Read(OpenClip(), 0, 0, 10), 5) << "no audio";
}

TEST_F(Audio, AnErrorInAnyRoundAnswers5)
{
    Host::Clip& clip = OpenSound(1);
    for (const int goodRounds : {0, 1, 2})
    {
        // The SDK call fails after this many good rounds. The whole clip takes more than two
        // fillings of the work buffer, so even the third round is reached.
        mFaults.Fail("sdk.audio", goodRounds);
        EXPECT_EQ(Read(clip, 0, 0, kSamples), 5) << goodRounds;
    }
}

} // namespace
} // namespace Testing
