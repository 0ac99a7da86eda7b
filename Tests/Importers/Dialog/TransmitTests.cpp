/*
 * Checks the frames that the open dialog sends to a video output. The fixture installs a receiver
 * that collects pushed frames under a lock; a test drives the dialog's controls and then calls
 * TakeFrames, which waits for the jobs to end before it empties the list. Where a job and the
 * dialog must overlap, holds at named fault sites set their order, so that nothing depends on
 * timing. Each test must end with the client unregistered, which TearDown expects before it
 * removes the receiver.
 */
#include "DialogTest.h"

#include "Host/Transmit.h"
#include "velacore/Threads.h"

#include <thread>

namespace Testing {
namespace {

using namespace Record;
using velacore::threads::WaitUntilIdle;

constexpr char kPush[] = "host.transmit-push";
constexpr char kDevelop[] = "sdk.develop";

class Transmit : public DialogTest
{
protected:
    Transmit()
    {
        UseClip(SmallClip({{"pixel_aspect_ratio", "2"}}));
        Host::SetTransmitReceiver([this](const HC::VideoFrameRef& inFrame) {
            // A push can come from a job's thread while the test's own thread takes the list.
            const std::lock_guard lock(mMutex);
            mFrames.push_back(inFrame);
        });
    }

    void TearDown() override
    {
        EXPECT_FALSE(Host::GetTransmitClient());
        Host::SetTransmitReceiver(nullptr);
        // Waits for the last jobs and lets go of their frames before the base fixture is torn
        // down.
        TakeFrames();
        DialogTest::TearDown();
    }

    /// Those that have been pushed since the last call, once no job is left.
    std::vector<HC::VideoFrameRef> TakeFrames()
    {
        // The wait comes before the lock: a job that pushes needs the same mutex, and would block
        // for ever if it were held here.
        WaitUntilIdle();
        const std::lock_guard lock(mMutex);
        return std::exchange(mFrames, {});
    }

    bool IsFullFloatFrame(const HC::VideoFrameRef& inFrame, const std::string& inRecord, std::uint32_t inNumber) const
    {
        // The reference is what the importer delivers for the same record and frame number, at 16
        // bytes for a pixel of four floats.
        const HC::VideoFrameRef delivered = Deliver(inRecord, inNumber, CvPixelFormat::BGRX32f, 1);
        return inFrame->GetDescription().mPixelFormat == delivered->GetDescription().mPixelFormat &&
               GetPixelBytes(inFrame, 16) == GetPixelBytes(delivered, 16);
    }

    /// Lets the job that is held at the site go on only when the dialog has begun to wait for it.
    std::jthread ReleaseDuringShutdown(const char* inSite)
    {
        // The count is taken here and not in the thread, so a shutdown that begins before the
        // thread gets to run still counts as the next one.
        return std::jthread([this, inSite, shutdowns = mFaults.Calls("executor.shutdown")] {
            EXPECT_TRUE(mFaults.WaitForCalls("executor.shutdown", shutdowns + 1));
            EXPECT_TRUE(Host::GetTransmitClient()) << "unregistered under a running job";
            mFaults.Release(inSite);
        });
    }

private:
    std::mutex mMutex;
    std::vector<HC::VideoFrameRef> mFrames;
};

TEST_F(Transmit, RegistersTheClipAndSendsThePreviewedFrameAtFullSize)
{
    const Script expectOutput = [&](UIWindow&) {
        const tmInstance instance = Host::GetTransmitClient().value().mInstance;
        // 254016000000 / 24000 is exactly 10584000, and times 1001 gives 10594584000, which needs
        // more than 32 bits.
        const std::int64_t duration = 254016000000 / 24000 * 1001;
        // All 132 bytes are compared, so a field that is set without being listed here fails too.
        EXPECT_SAME_BYTES(
            AsBytes(instance),
            With(std::string(132, '\0'), {{92, 1}, {96, 128}, {100, 64}, {104, 2}, {108, 1}, {112, duration}}));
        const auto frames = TakeFrames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_TRUE(IsFullFloatFrame(frames[0], mRecord, 0));
    };
    Store({{kISO, 400}});
    Inspect(expectOutput);
    RunWhiteBalanceDialog(MakeBlock(), expectOutput);
}

TEST_F(Transmit, TenChangesDuringAJobGiveOneMoreWithTheLast)
{
    // Held before the dialog opens, so that its first job stops at the push and the changes pile
    // up behind it.
    mFaults.Hold(kPush);
    Inspect([&](UIWindow& ioWindow) {
        EXPECT_TRUE(mFaults.WaitForCalls(kPush, 1));
        // Nine steps of the tint and one of the scrub slider make the ten changes.
        for (int tint = 1; tint < 10; ++tint)
            ioWindow["tintScrubSlider"].SlideTo(tint);
        ioWindow["scrubSlider"].SlideTo(2);
        const int renders = CountRenders();
        mFaults.Release(kPush);

        const auto frames = TakeFrames();
        EXPECT_EQ(CountRenders(), renders + 1);
        ASSERT_EQ(frames.size(), 2u);
        // The second frame has the last value of both controls, tint 9 and frame 2, and none in
        // between.
        EXPECT_TRUE(IsFullFloatFrame(frames[1], With(mRecord, {{kTint, 9.f}}), 2));
    });
}

TEST_F(Transmit, ClosingWaitsForARenderAndDropsTheJobBehindIt)
{
    mRendersMayFail = true;
    for (const std::string button : {"okButton", "cancelButton", ""})
    {
        SCOPED_TRACE(button);
        const std::jthread releaser = ReleaseDuringShutdown(kDevelop);
        // Calls add up over the three rounds, so each round counts from where it began.
        const int pushes = mFaults.Calls(kPush);
        mFaults.Hold(kPush);
        RunDialog(mRecord, [&](UIWindow& ioWindow) {
            // The first job waits at its push until only the second can be caught in the SDK.
            EXPECT_TRUE(mFaults.WaitForCalls(kPush, pushes + 1)) << "the dialog before has left the output stuck";
            ioWindow["scrubSlider"].SlideTo(1);
            const int renders = CountRenders();
            // This hold must be in place before the push is released, or the second job could run
            // through unseen.
            mFaults.Hold(kDevelop);
            mFaults.Release(kPush);
            EXPECT_TRUE(mFaults.WaitForCalls(kDevelop, renders + 1));

            // A preview that fails before it gets to the gate queues a job all the same.
            mFaults.Fail("media.frame");
            ioWindow["scrubSlider"].SlideTo(2);
            mFaults.Release("media.frame");
            button.empty() ? ioWindow.ClickCloseBox() : ioWindow[button].Click();
        });
        // The first job and the one caught in its render push; the third, queued by the failed
        // preview, is dropped.
        EXPECT_EQ(mFaults.Calls(kPush), pushes + 2);
        EXPECT_EQ(TakeFrames().size(), 2u);
    }
}

TEST_F(Transmit, ARequestFromAnyThreadIsServedOnTheMainOneWhileTheDialogIsOpen)
{
    Host::TransmitClient client{};
    // The temporary thread joins at the end of its statement, so RequestFrame has returned when
    // this does.
    const auto request = [&] { std::jthread([&] { client.RequestFrame(); }); };
    Inspect([&](UIWindow& ioWindow) {
        client = Host::GetTransmitClient().value();
        // Drops the frame that opening the dialog has sent.
        TakeFrames();
        request();
        // Idle jobs are not enough: the request is served when Settle lets the main thread handle
        // its events.
        EXPECT_THAT(TakeFrames(), IsEmpty());
        UIDriver::Settle();
        EXPECT_EQ(TakeFrames().size(), 1u);

        ioWindow.ClickCloseBox();
        request(); // Its turn comes when the dialog has gone.
    });

    TakeFrames();
    const int renders = CountRenders();
    // The copied client outlives its registration, and a late request through it neither renders
    // nor pushes.
    request();
    UIDriver::Settle();
    EXPECT_THAT(TakeFrames(), IsEmpty());
    EXPECT_EQ(CountRenders(), renders);
}

TEST_F(Transmit, FramesAreTaggedWithTheClipsOwnColoursWhichAReloadChanges)
{
    Inspect([&](UIWindow& ioWindow) {
        const auto nextTag = [&] { return TakeFrames().at(0)->GetDescription().mColorSpace; };
        const auto first = nextTag();
        ioWindow["outputGammaCurvePopup"].Choose("Scene Log 10");
        EXPECT_EQ(nextTag(), first);
        ioWindow["outputColorspacePopup"].Choose("VireoWideGamutRGB");
        EXPECT_EQ(nextTag(), first);

        // Each reload but the first may meet the job of the one before.
        ioWindow["saveVMD"].Click();
        for (int click = 0; click < 5; ++click)
            ioWindow["reset"].Click();
        // This is the first frame sent since the last look, so it must have the new tag already.
        EXPECT_NE(nextTag(), first);
    });
}

TEST_F(Transmit, WithoutAnOutputOnlyThePreviewIsRendered)
{
    const auto expectPreviewOnly = [&] {
        const int renders = CountRenders();
        Inspect([&](UIWindow& ioWindow) {
            ioWindow["scrubSlider"].SlideTo(1);
            EXPECT_THAT(TakeFrames(), IsEmpty());
        });
        // One render for opening and one for the scrub; a job for the output would add to them.
        EXPECT_EQ(CountRenders(), renders + 2);
    };

    // The suite first: once it has been acquired, the process keeps it.
    for (const char* site : {"host.suite:Tessera Transmit Invocation Suite", "host.transmit-register"})
    {
        SCOPED_TRACE(site);
        mFaults.Fail(site);
        expectPreviewOnly();
        mFaults.Release(site);
    }
    Host::SetTransmitReceiver(nullptr);
    expectPreviewOnly();
}

} // namespace
} // namespace Testing
