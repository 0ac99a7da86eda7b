/*
 * Checks the host's frame cache, where a frame is stored under a key, taken out once, and can be
 * waited for from another thread. The frames are made to a chosen byte size, so the limit can be
 * worked out by hand. The block count tells whether dropped frames give their memory back.
 */
#include "Host/FrameCache.h"

#include "Media/Pellucid.h"
#include "Media/Quorra.h"

#include <gtest/gtest.h>

#include <future>

namespace Host {
namespace {

HC::VideoFrameRef MakeFrame(std::int32_t inBytes)
{
    HC::VideoFrameRef frame;
    PD::CreateCustomVideoFrame(frame, {}, inBytes);
    return frame;
}

FrameKey Numbered(std::uint32_t inFrameNumber)
{
    return {.mFrameNumber = inFrameNumber};
}

TEST(FrameCache, GivesTheVeryFrameOnceAndOnlyForItsWholeKey)
{
    FrameCache cache;
    const HC::VideoFrameRef frame = MakeFrame(10);
    cache.Add({}, frame);

    // Each key differs from the default one in a single field, so a field missing from the
    // comparison would give the frame away.
    const FrameKey kOthers[] = {{.mClipIdentity = 1},   {.mFrameNumber = 1}, {.mRequestValue = 1},
                                {.mWidth = 1},          {.mHeight = 1},      {.mPixelFormat = {1}},
                                {.mColorSpace = {{1}}}, {.mSettings = "x"}};
    for (const FrameKey& other : kOthers)
        EXPECT_FALSE(cache.Take(other));
    EXPECT_EQ(cache.Take({}), frame);
    EXPECT_FALSE(cache.Take({}));
}

TEST(FrameCache, DropsTheOldestFramesToStayWithinItsLimit)
{
    FrameCache cache(300);
    for (const std::uint32_t number : {0, 1, 2, 2, 2})
        cache.Add(Numbered(number), MakeFrame(100));
    EXPECT_EQ(cache.CountFrames(), 3u) << "a frame that is replaced gives its room back";

    EXPECT_TRUE(cache.Take(Numbered(1)));
    cache.Add(Numbered(3), MakeFrame(100));
    EXPECT_EQ(cache.CountFrames(), 3u) << "so does one that is taken";

    // Frames 0, 2 and 3 hold 300 bytes and 101 more make 401; dropping 0 leaves 301, so 2 must go
    // as well.
    cache.Add(Numbered(4), MakeFrame(101));
    EXPECT_EQ(QR_CountBlocksInUse(), 2u);
    EXPECT_TRUE(cache.Take(Numbered(3)));

    // A frame above the limit is still kept, alone, and CountRoomFor answers 1 for it rather than
    // 300 / 1000 = 0.
    cache.Add(Numbered(5), MakeFrame(1000));
    EXPECT_EQ(cache.CountFrames(), 1u);
    EXPECT_EQ(cache.CountRoomFor(cache.Take(Numbered(5))), 1u);
    EXPECT_EQ(cache.CountRoomFor(MakeFrame(70)), 4u);
}

TEST(FrameCache, ATakerWaitsForItsOwnFrame)
{
    // The patience outlasts the test's time limit, so a taker that is not woken fails it.
    FrameCache cache;
    constexpr std::uint32_t kFrames = 200;
    auto adder = std::async(std::launch::async, [&] {
        // Frames come as 1, 0, 3, 2, so the taker of 0 is first offered one that it must not
        // accept.
        for (std::uint32_t number = 0; number < kFrames; ++number)
            cache.Add(Numbered(number ^ 1), MakeFrame(10));
    });
    for (std::uint32_t number = 0; number < kFrames; ++number)
        EXPECT_TRUE(cache.Take(Numbered(number), std::chrono::hours(1)));
}

} // namespace
} // namespace Host
