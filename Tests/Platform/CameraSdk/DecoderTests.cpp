/*
 * Runs decode jobs through AsyncDecoder and GpuDecoder and checks samples, callbacks, refusals and
 * threads. A Job carries its own buffer and records each status its callback receives. The fault
 * site sdk.decompress lets a test hold jobs inside the decoder or make them throw.
 */
#include "SdkFixture.h"

#include "Support/Cores.h"
#include "Support/Probes.h"
#include "VireoSDK/Decoders.h"

#include <gmock/gmock.h>

#include <deque>
#include <future>

namespace VireoSDK {
namespace {

struct Job : AsyncDecompressJob
{
    explicit Job(const Clip& inClip, SdkDecodeMode inMode = SdkDecodeMode::FullPremium)
    {
        mClip = &inClip;
        mMode = inMode;
        // Reads the clip and the mode through the job, so it must follow both assignments.
        mOutputSize = Decoder::GetOutputBufferSize(*this);
        mSamples.resize(mOutputSize / sizeof(std::uint16_t));
        mOutputBuffer = mSamples.data();
        mCallback = [](AsyncDecompressJob* inJob, DecodeStatus inStatus) {
            static_cast<Job*>(inJob)->mStatuses.push_back(inStatus);
        };
    }

    std::vector<std::uint16_t> mSamples;
    // A list and not a single value, so that a second callback for the same job would show.
    std::vector<DecodeStatus> mStatuses;
};

class DecoderTest : public SdkFixture
{
protected:
    void SetUp() override { Open({.mWidth = 67, .mHeight = 135, .mFrames = 2, .mTracks = 2}); }

    Testing::FaultSites mFaults;
    // A deque keeps its elements in place when it grows. The decoder holds references to submitted
    // jobs, which a vector would break by moving them.
    std::deque<Job> mJobs;
    AsyncDecoder mDecoder;
};

TEST_F(DecoderTest, GivesTheStoredSamplesOrTheirMeans)
{
    GpuDecoder decoder;
    ASSERT_EQ(decoder.Open(), kStatusOK);
    for (const SdkDecodeMode mode : {SdkDecodeMode::FullPremium, SdkDecodeMode::QuarterGood})
    {
        Job& job = mJobs.emplace_back(mClip, mode);
        // Track 1 of frame 1 is the last exposure in the file and nothing follows it, so the file
        // must end with these very bytes.
        job.mFrameNumber = job.mVideoTrack = 1;
        EXPECT_EQ(decoder.Submit(job), kStatusOK);
    }
    decoder.Close();

    const std::vector<std::uint16_t>& full = mJobs[0].mSamples;
    ASSERT_EQ(full.size(), 67u * 135);
    EXPECT_TRUE(Testing::ReadFile(mPath).ends_with({reinterpret_cast<const char*>(full.data()), mJobs[0].mOutputSize}));

    const std::vector<std::uint16_t>& quarter = mJobs[1].mSamples;
    ASSERT_EQ(quarter.size(), 16u * 33);
    // A reduced sample is the mean of four samples of one colour, which lie two columns and two
    // rows apart in the mosaic. Column 2, row 32 of the quarter starts at 8, 128 of the full size;
    // the odd column 15 and row 13 start at 60, 52 plus one each.
    const auto meanFrom = [&](int inColumn, int inRow) {
        const std::uint16_t* first = &full[inRow * 67 + inColumn];
        return (first[0] + first[2] + first[2 * 67] + first[2 * 67 + 2]) / 4;
    };
    EXPECT_EQ(quarter[32 * 16 + 2], meanFrom(8, 128)) << "red";
    EXPECT_EQ(quarter[13 * 16 + 15], meanFrom(61, 53)) << "blue";
}

TEST_F(DecoderTest, EveryAcceptedJobEndsOnceAndCloseWaitsForIt)
{
    mDecoder.Open(1);
    mFaults.Hold("sdk.decompress");
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(mDecoder.Submit(mJobs.emplace_back(mClip)), kStatusOK);
    // Job 0 has entered the decoder once this returns, so setting its flag tests a job under way,
    // while job 2 may still be waiting.
    EXPECT_TRUE(mFaults.WaitForCalls("sdk.decompress", 1));
    mJobs[0].AbortDecode = mJobs[2].AbortDecode = 1;
    mFaults.Release("sdk.decompress");
    mDecoder.Close();
    for (int index = 0; index < 4; ++index)
        EXPECT_THAT(mJobs[index].mStatuses, testing::ElementsAre(index % 2 ? kStatusOK : kStatusAborted));
}

TEST_F(DecoderTest, ARefusedJobGetsNoCallback)
{
    Job job(mClip);
    EXPECT_EQ(mDecoder.Submit(job), kStatusDecoderUnavailable);
    mDecoder.Open(2);
    job.mFrameNumber = 2;
    EXPECT_EQ(mDecoder.Submit(job), kStatusOutOfRange);
    job.mFrameNumber = 0;
    job.mMode = SdkDecodeMode::HalfGood;
    // The buffer still has the size for the full mode. The mode is put back below, so that the
    // last refusal can come from the closed decoder alone.
    EXPECT_EQ(mDecoder.Submit(job), kStatusWrongBufferSize);
    job.mMode = SdkDecodeMode::FullPremium;
    mDecoder.Close();
    EXPECT_EQ(mDecoder.Submit(job), kStatusDecoderUnavailable);
    EXPECT_TRUE(job.mStatuses.empty());
}

TEST_F(DecoderTest, AnExceptionEndsTheJobWhichItsCallbackMayDestroy)
{
    // Static because the callback is a plain function pointer and cannot capture. The next line
    // renews the promise, since one can be fulfilled just once.
    static std::promise<DecodeStatus> sEnded;
    sEnded = {};
    auto job = std::make_unique<Job>(mClip);
    job->mCallback = [](AsyncDecompressJob* inJob, DecodeStatus inStatus) {
        // The callback owns the job after release, so the decoder must not touch it once the
        // callback has been called.
        delete static_cast<Job*>(inJob);
        sEnded.set_value(inStatus);
    };
    mFaults.Throw("sdk.decompress", std::make_exception_ptr(std::bad_alloc()));
    mDecoder.Open(2);
    ASSERT_EQ(mDecoder.Submit(*job.release()), kStatusOK);
    EXPECT_EQ(sEnded.get_future().get(), kStatusDecodeFailed);
}

/// In a process in which no pool has been sized yet.
TEST_F(DecoderTest, HasAThreadForEachCoreThatTheProcessMayUse)
{
    const unsigned cores = Testing::NarrowToCores(2);
    GpuDecoder decoder;
    ASSERT_EQ(decoder.Open(), kStatusOK);
    // Holding the job keeps the decoder's threads alive while they are counted. The count before
    // is taken after Open, so the threads are expected to start with the first job.
    mFaults.Hold("sdk.decompress");
    const int before = Testing::CountThreads();
    ASSERT_EQ(decoder.Submit(mJobs.emplace_back(mClip)), kStatusOK);
    EXPECT_EQ(Testing::CountThreads() - before, static_cast<int>(cores));
    mFaults.Release("sdk.decompress");
    decoder.Close();
}

TEST_F(DecoderTest, AClipCanRuleOutTheGpu)
{
    EXPECT_EQ(GpuDecoder::IsClipSupported(mClip), kStatusOK);
    OpenSmall({{"cpu_only", "1"}});
    EXPECT_NE(GpuDecoder::IsClipSupported(mClip), kStatusOK);
}

} // namespace
} // namespace VireoSDK
