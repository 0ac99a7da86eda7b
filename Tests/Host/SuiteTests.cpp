#include "Host/Suites.h"

#include "Host/Transmit.h"
#include "Media/Pellucid.h"
#include "Media/Quorra.h"

#include <gtest/gtest.h>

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

    EXPECT_EQ(convert(BGRX8u, 1, 3, 6, 0, source, BGRX8u, 1, 3, -4, 0, &target[8], 3), 0);
    EXPECT_EQ(target, "ccccbbbbaaaa");

    EXPECT_NE(convert(BGRX8u, 1, 3, 6, 0, source, BGRX32f, 1, 3, 4, 0, target.data(), 3), 0);
    EXPECT_NE(convert(BGRX8u, 1, 3, 6, 0, source, BGRX8u, 1, 2, 4, 0, target.data(), 3), 0);
    EXPECT_NE(convert(BGRX8u, 1, 3, 6, 0, source, BGRX8u, 1, 3, 3, 0, target.data(), 3), 0);
    EXPECT_EQ(target, "ccccbbbbaaaa");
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
        suite.PushFrames(&instance, &record);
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
    SetTransmitReceiver(nullptr);

    EXPECT_FALSE(GetTransmitClient());
    EXPECT_EQ(received, 1);
    EXPECT_EQ(QR_CountBlocksInUse(), 0u);
}

} // namespace
} // namespace Host
