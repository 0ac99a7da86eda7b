/*
 * Calls the host's suites as a plug-in does, through function tables acquired by name and version.
 * Conversion is checked as a copy of rows whose steps may be negative or include padding.
 * Transmission is followed from registration to the receiver, and the block count shows whether a
 * frame is still held. The client and the receiver are state outside the test, so the test that
 * sets them clears them again.
 */
#include "Host/Suites.h"

#include "Host/Transmit.h"
#include "Media/Pellucid.h"
#include "Media/Quorra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Host {
namespace {

template <class Suite>
const Suite* Acquire(std::int32_t inVersion = Suite::kVersion)
{
    const void* suite = nullptr;
    GetStdParms()->mSuites->mUtilityFuncs->GetBasicSuite()->AcquireSuite(Suite::kName, inVersion, &suite);
    return static_cast<const Suite*>(suite);
}

TEST(Suites, AreOfferedInTheirOwnVersionOnly)
{
    EXPECT_NE(Acquire<TimeSuite>(), nullptr);
    EXPECT_EQ(Acquire<TimeSuite>(2), nullptr);
}

TEST(Suites, ConvertCopiesRowsInEitherDirectionAndNothingElse)
{
    using enum CvPixelFormat;
    const auto convert = Acquire<ImageProcessingSuite>()->Convert;
    const char source[] = "aaaa..bbbb..cccc";
    std::string target(12, '-');

    // Source rows start at 0, 6 and 12 and the dots between them are skipped; target rows start at
    // 8, 4 and 0, so the negative step turns the picture over.
    EXPECT_EQ(convert(BGRX8u, 1, 3, 6, 0, source, BGRX8u, 1, 3, -4, 0, &target[8], 3), 0);
    EXPECT_EQ(target, "ccccbbbbaaaa");

    // Refused in turn: another format, another height, and a step of 3 bytes for a row of 4.
    EXPECT_NE(convert(BGRX8u, 1, 3, 6, 0, source, BGRX32f, 1, 3, 4, 0, target.data(), 3), 0);
    EXPECT_NE(convert(BGRX8u, 1, 3, 6, 0, source, BGRX8u, 1, 2, 4, 0, target.data(), 3), 0);
    EXPECT_NE(convert(BGRX8u, 1, 3, 6, 0, source, BGRX8u, 1, 3, 3, 0, target.data(), 3), 0);
    EXPECT_EQ(target, "ccccbbbbaaaa");
}

TEST(Suites, ALargeCopyKeepsEveryByteWhereverItsRowsStartAndEnd)
{
    // Large enough to go past the cache; rows of 4 * 1001 bytes that start 4 bytes off any wider alignment.
    constexpr std::uint32_t kWidth = 1001, kHeight = 300;
    // Rows of 4004 bytes lie 4016 apart in the source and 4008 apart in the target, so the 4 bytes
    // after each target row must stay 0xEE.
    constexpr std::int32_t kSourceStep = 4 * kWidth + 12, kTargetStep = 4 * kWidth + 4;
    std::vector<std::uint8_t> source(std::size_t{kSourceStep} * kHeight);
    // The second term shifts the pattern every 4093 bytes; without it the bytes would repeat every
    // 256.
    for (std::size_t byte = 0; byte < source.size(); ++byte)
        source[byte] = static_cast<std::uint8_t>(byte * 131 + byte / 4093);
    std::vector<std::uint8_t> target(std::size_t{kTargetStep} * kHeight + 8, 0xEE);
    // The first source row lands here, and the last one 4 bytes into the buffer.
    std::uint8_t* const lastRow = target.data() + 4 + std::size_t{kTargetStep} * (kHeight - 1);

    using enum CvPixelFormat;
    ASSERT_EQ(Acquire<ImageProcessingSuite>()->Convert(BGRX8u, kWidth, kHeight, kSourceStep, 0, source.data(), BGRX8u,
                                                       kWidth, kHeight, -kTargetStep, 0, lastRow, 3),
              0);
    for (std::uint32_t row = 0; row < kHeight; ++row)
    {
        const std::uint8_t* const copied = lastRow - std::ptrdiff_t{kTargetStep} * row;
        ASSERT_TRUE(std::equal(copied, copied + 4 * kWidth, source.data() + std::size_t{kSourceStep} * row)) << row;
        ASSERT_TRUE(std::all_of(copied + 4 * kWidth, copied + kTargetStep, [](auto in) { return in == 0xEE; })) << row;
    }
    EXPECT_TRUE(std::all_of(target.begin(), target.begin() + 4, [](auto in) { return in == 0xEE; }));
}

TEST(Suites, TransmitIsActiveWithAReceiverAndAlwaysTakesTheFramesOver)
{
    const TransmitSuite& suite = *Acquire<TransmitSuite>();
    tmInstance instance{};
    int requests = 0;
    const auto request = [](void* ioRequests) { ++*static_cast<int*>(ioRequests); };
    ASSERT_EQ(suite.Register(&instance, request, &requests), 0);
    GetTransmitClient().value().RequestFrame();
    EXPECT_EQ(requests, 1);

    const auto pushAndAskIfActive = [&] {
        HC::VideoFrameRef frame;
        PD::CreateCustomVideoFrame(frame, {}, 10);
        const Frix frix = PD::NewFrixFromVideoFrame(frame);
        const tmPushFramesRec record = {.mFrames = &frix, .mFrameCount = 1};
        // The Frix is taken over with or without a receiver. The local frame gives back its own
        // reference on return, so a block left at the end would be the Frix's.
        suite.PushFrames(&instance, &record);
        // Neither of the expected answers, so a call that wrote nothing would show.
        std::uint32_t active = 7;
        suite.IsActive(&instance, &active);
        return active;
    };

    int received = 0;
    EXPECT_EQ(pushAndAskIfActive(), 0u);
    SetTransmitReceiver([&](const HC::VideoFrameRef&) { ++received; });
    EXPECT_EQ(pushAndAskIfActive(), 1u);
    EXPECT_EQ(suite.Unregister(&instance), 0);
    EXPECT_EQ(pushAndAskIfActive(), 0u);
    // The receiver refers to a local counter and must be gone before the test returns.
    SetTransmitReceiver(nullptr);

    EXPECT_FALSE(GetTransmitClient());
    EXPECT_EQ(received, 1);
    EXPECT_EQ(QR_CountBlocksInUse(), 0u);
}

} // namespace
} // namespace Host
