#include "Media/Pellucid.h"
#include "Media/Quorra.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace {

/// True when the pool still has a block after it has been given these others. The pool does not clear what it keeps,
/// while a block that has been back to the system, being so large, comes as zeros or a sanitizer's filling.
bool IsKeptBehind(int inOthers, std::size_t inOtherSize)
{
    constexpr std::size_t kFrameBytes = 35 << 20;
    constexpr std::byte kMark{0x5A};

    QR_TransientBlock(kFrameBytes).Get()[0] = kMark;
    for (int other = 0; other < inOthers; ++other)
        EXPECT_TRUE(QR_TransientBlock(inOtherSize + other).IsValid());
    return QR_TransientBlock(kFrameBytes).Get()[0] == kMark;
}

TEST(Pool, KeepsIdleBlocksUpToANumberAndASize)
{
    constexpr int kMostIdleBlocks = 1024;
    EXPECT_TRUE(IsKeptBehind(kMostIdleBlocks - 1, 100));
    EXPECT_FALSE(IsKeptBehind(kMostIdleBlocks, 100));
    EXPECT_TRUE(IsKeptBehind(3, 256 << 20));
    EXPECT_FALSE(IsKeptBehind(4, 256 << 20));
    EXPECT_EQ(QR_CountBlocksInUse(), 0u);
}

TEST(Pool, KeepsAsManyFramesAsAPlaybackHoldsAtOnce)
{
    constexpr std::size_t kHalfSizeFrameBytes = 2048 * 1080 * 4; // Untouched, the blocks take no memory.
    constexpr std::size_t kFramesAtOnce = 48; // Three a core on 16 cores: two read ahead, one being developed.

    std::vector<QR_TransientBlock> blocks;
    std::set<std::byte*> released;
    for (std::size_t frame = 0; frame < kFramesAtOnce; ++frame)
        released.insert(blocks.emplace_back(kHalfSizeFrameBytes).Get());
    blocks.clear();
    EXPECT_EQ(QR_CountIdleBlocks(), kFramesAtOnce);

    std::set<std::byte*> reused;
    for (std::size_t frame = 0; frame < kFramesAtOnce; ++frame)
        reused.insert(blocks.emplace_back(kHalfSizeFrameBytes).Get());
    EXPECT_EQ(reused, released);
    EXPECT_EQ(QR_CountIdleBlocks(), 0u);
}

HC::FrameDescription Describe(CvPixelFormat inFormat, std::uint32_t inWidth, std::uint32_t inHeight)
{
    return {HC::SDKToBEPixelFormat(inFormat), inWidth, inHeight, {}, {}};
}

TEST(Frame, LivesAsLongAsAHandleOfIt)
{
    HC::VideoFrameRef frame;
    ASSERT_EQ(PD::CreateVideoFrame(frame, Describe(CvPixelFormat::BGRX32f, 5, 3)), velacore::kResultOK);
    const Frix frix = PD::NewFrixFromVideoFrame(frame);
    const FrixRecord record = **frix;
    EXPECT_EQ((std::array{record.mWidth, record.mHeight, record.mRowBytes}), (std::array{5, 3, 80}));
    EXPECT_TRUE(record.mPixels == PD::QueryInterface<PD::IVideoFrameMemoryAccess>(frame)->GetMemory());

    frame.reset();
    EXPECT_EQ(QR_CountBlocksInUse(), 1u);
    PD::DisposeFrix(frix);
    EXPECT_EQ(QR_CountBlocksInUse(), 0u);
}

TEST(Frame, ASizeOutOfRangeIsRefused)
{
    HC::VideoFrameRef frame;
    for (const auto& [width, height] : {std::pair{0u, 1u}, {1u, 0u}, {1u << 15, 1u << 14}, {UINT32_MAX, UINT32_MAX}})
        EXPECT_LT(PD::CreateVideoFrame(frame, Describe(CvPixelFormat::BGRX8u, width, height)), 0) << width;
    EXPECT_LT(PD::CreateVideoFrame(frame, Describe(CvPixelFormat::RawCPU, 1, 1)), 0);
    EXPECT_LT(PD::CreateCustomVideoFrame(frame, Describe(CvPixelFormat::RawCPU, 1, 1), -1), 0);
    EXPECT_FALSE(frame);
}

} // namespace
