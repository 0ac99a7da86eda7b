/*
 * Plays a clip of three frames through the host and checks what reaches the callback. Fault sites
 * count the decoder's calls or make a step fail, which shows how often frames are decoded and how
 * far ahead. Frames fetched one by one beforehand are the measure for those played.
 */
#include "Host/Playback.h"

#include "Media/Quorra.h"
#include "Support/Frames.h"
#include "Support/PluginTest.h"
#include "Support/Probes.h"
#include "velacore/Threads.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

class Playback : public PluginTest
{
protected:
    // Declared before the clip, so the fault sites are in place when OpenClip runs.
    FaultSites mFaults;
    const Host::Clip& mClip = OpenClip();
};

TEST_F(Playback, DecodesEveryFrameOfEveryLoopInOrderWithBoundedMemory)
{
    constexpr int kLoops = 100;
    for (const auto& [format, site] :
         {std::pair(CvPixelFormat::BGRX8u, "sdk.develop"), std::pair(CvPixelFormat::RawCPU, "sdk.decompress")})
    {
        std::vector<std::string> frames;
        for (const std::uint32_t number : {0, 1, 2})
            frames.push_back(BytesOf(mClip.GetFrame(mClip.MakeRequest(number, format))));
        // Neighbouring frames must differ, or frames played in the wrong order could pass.
        ASSERT_TRUE(frames[0] != frames[1] && frames[1] != frames[2]);
        Host::GetFrameCache().Clear();

        std::size_t played = 0;
        std::size_t right = 0;
        std::size_t mostBlocks = 0;
        Host::Play(mClip, {.mPixelFormat = format, .mLoops = kLoops}, [&](const HC::VideoFrameRef& inFrame) {
            right += BytesOf(inFrame) == frames[played++ % 3] ? 1 : 0;
            mostBlocks = std::max(mostBlocks, QR_CountBlocksInUse());
        });
        EXPECT_EQ(right, played);
        // With 8 cores the bound is 40 blocks, against 300 frames played.
        EXPECT_LE(mostBlocks, 4 * velacore::threads::CountUsableCores() + 8);
        EXPECT_EQ(played, 3u * kLoops);
        // Three calls fetched the expected frames and 300 served the playback: one decode for each
        // frame played.
        EXPECT_EQ(mFaults.Calls(site), 3 + 3 * kLoops);
        EXPECT_EQ(Host::GetFrameCache().CountFrames(), 0u);
    }
}

TEST_F(Playback, ReadsAheadIntoTheNextLoop)
{
    int played = 0;
    Host::Play(mClip, {.mLoops = 2}, [&](const HC::VideoFrameRef&) {
        // The callback holds on to the last frame of the first loop until a fourth decode begins,
        // which has to be for the next loop.
        if (++played == 3)
        {
            EXPECT_TRUE(mFaults.WaitForCalls("sdk.develop", 4));
        }
    });
}

TEST_F(Playback, AFrameThatNeverArrivesIsAnError)
{
    mFaults.Fail("host.cache");
    const auto play = [&] { Host::Play(mClip, {.mPatience = std::chrono::milliseconds(1)}, {}); };
    EXPECT_THAT(play, testing::ThrowsMessage<std::runtime_error>(testing::StrEq("frame 0 never arrived")));
}

} // namespace
} // namespace Testing
