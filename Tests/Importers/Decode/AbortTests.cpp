// Raw jobs that are aborted, asked for again, or left alone with their coordinator.

#include "DecodeTest.h"

#include <future>

namespace Testing {
namespace {

// Status 11 is what a job ends with when it is aborted, whether it was decoding or still waiting
// for its turn.
constexpr std::string_view kAborted = "ProcessCallback: Decode failed for frame 1 with status: 11\r\n";
constexpr std::string_view kCoordinatorGone = "Destructor: Coordinator being destroyed\r\n";

TEST_P(RawRoad, CancelAbortsItsOwnJobOnly)
{
    const FrameRequest other = MakeRequest(2);
    InitiateAndHold(mRequest);
    mImporter->Initiate(other);
    EXPECT_EQ(mImporter->Cancel(mRequest), 0);
    EXPECT_EQ(mLog.Count("Set AbortDecode flag for frame 1\r\n"), 1);
    EXPECT_EQ(mLog.Count("VireoAsyncImporter: Cancelled decode for frame 1\r\n"), 1);

    mFaults.Release(mDecodeSite);
    EXPECT_TRUE(AwaitFrame(other));
    EXPECT_TRUE(mLog.WaitFor(kAborted));
    WaitUntilIdle();
    // AwaitFrame has taken frame 2 out, so an empty cache means that the aborted job stored
    // nothing.
    EXPECT_EQ(GetFrameCache().CountFrames(), 0u);
    // Cancel itself forgets the request, so the end of the job finds nothing to clean up.
    EXPECT_EQ(mLog.Count("Auto-cleaned frame 1"), 0);
}

TEST_P(RawRoad, ACancelFlushOrCloseSparesAnEqualRequestOfSomebodyElse)
{
    const std::function<void()> ways[] = {[&] { mImporter->Cancel(mRequest); }, [&] { mImporter->Flush(); },
                                          [&] { mImporter.reset(); }};
    int way = 0;
    for (const auto& letGo : ways)
    {
        // The importer's job has left the map, and its frame is on its way into the cache.
        mImporter.emplace(mClip);
        mFaults.Hold("host.cache");
        // Counted anew in each round, since the calls add up over the three ways.
        const int cached = mFaults.Calls("host.cache");
        mImporter->Initiate(mRequest);
        ASSERT_TRUE(mFaults.WaitForCalls("host.cache", cached + 1));

        // So selector 47 is given a job of its own under the same identifier.
        const int decodes = mFaults.Calls(mDecodeSite);
        mFaults.Hold(mDecodeSite);
        auto synchronous = std::async(std::launch::async, [&] { return TryFrame(mClip, mRequest); });
        ASSERT_TRUE(mFaults.WaitForCalls(mDecodeSite, decodes + 1));

        // Both jobs have the same identifier and both are held, so an abort that went by the
        // identifier alone would hit the synchronous one.
        letGo();
        mFaults.Release(mDecodeSite);
        mFaults.Release("host.cache");
        EXPECT_EQ(synchronous.get(), 0) << "way " << ++way;
    }
    // The importer's own job had left the map each time, so there was nothing for it to abort.
    EXPECT_EQ(mLog.Count("Set AbortDecode flag"), 0);
}

TEST_P(RawRoad, FlushCloseAndSelector8EachAbortWhatIsInFlight)
{
    // Replacing the importer destroys the old one and leaves a new one for the round after.
    const std::function<void()> ways[] = {[&] { mImporter->Flush(); }, [&] { mImporter.emplace(mClip); },
                                          [&] { mModule.Call(8, nullptr, mClip.GetInstance()); }};
    int aborted = 0;
    for (const auto& abort : ways)
    {
        InitiateAndHold(mRequest);
        abort();
        mFaults.Release(mDecodeSite);
        // The log keeps the earlier rounds, so the third way has to wait for the third abort.
        ASSERT_TRUE(mLog.WaitFor(kAborted, ++aborted)) << "way " << aborted;
    }
}

TEST_P(RawRoad, ARequestEqualToAJobInFlightFailsAndLeavesItAlone)
{
    InitiateAndHold(mRequest);
    // The synchronous entry answers 5 and reports a problem, while an importer below answers 0 to
    // the same collision.
    EXPECT_EQ(TryFrame(mClip, mRequest), 5);
    EXPECT_THAT(mLog.Problems(), ElementsAre(HasSubstr("Duplicate job already in flight")));

    const Host::AsyncImporter second(mClip);
    EXPECT_EQ(second.Initiate(mRequest), 0);
    // The second importer has no job of its own here, so its cancel must not touch the first
    // one's; the frame that arrives below proves it.
    EXPECT_EQ(second.Cancel(mRequest), 0);
    EXPECT_EQ(mLog.Count("frame 1 (identifier collision) - skipping duplicate submission\r\n"), 2);

    mFaults.Release(mDecodeSite);
    EXPECT_TRUE(AwaitFrame(mRequest));
    EXPECT_EQ(mFaults.Calls("sdk.submit"), 1);
}

TEST_P(RawRoad, AJobHasLeftTheMapBeforeItsFrameIsHandedOver)
{
    // The trace of the success is the last thing to happen before the promise is fulfilled.
    using namespace velacore::debug;
    const Host::AsyncImporter second(mClip);
    SetTraceLevel(9);
    // An equal request is made at the moment of this trace. Were the finished job still in the
    // map, the request would be skipped as a duplicate and the submissions would stay at 1.
    SetDiagnosticSink([&](const Diagnostic& inTrace) {
        if (!inTrace.mText.starts_with("ProcessCallback: Decode succeeded"))
            return;
        // Turned off first, or the traces of this Initiate would enter the sink again while it
        // runs.
        SetTraceLevel(0);
        second.Initiate(mRequest);
    });

    EXPECT_EQ(TryFrame(mClip, mRequest), 0);
    EXPECT_EQ(mFaults.Calls("sdk.submit"), 2);
    // The sink refers to second, so it must go before second does.
    SetDiagnosticSink({});
}

TEST_P(RawRoad, AFrameThatIsScrubbedBackToArrivesOnceTheAbortedJobHasEnded)
{
    InitiateAndHold(mRequest);
    // Each new request waits behind the aborted job, which is still held, and the next cancel ends
    // that wait. Three rounds leave one waiting job, so the submissions come to 2 in the end and
    // not to 4.
    for (int scrub = 0; scrub < 3; ++scrub)
    {
        mImporter->Cancel(mRequest);
        EXPECT_EQ(mImporter->Initiate(mRequest), 0);
    }
    WaitUntilIdle(); // The clean-ups of the cancelled requests must not take the last one for theirs.
    EXPECT_EQ(TryFrame(mClip, mRequest), 5) << "the waiting job is in flight like any other";
    EXPECT_EQ(mFaults.Calls("sdk.submit"), 1);

    mFaults.Release(mDecodeSite);
    EXPECT_TRUE(AwaitFrame(mRequest));
    EXPECT_EQ(mFaults.Calls("sdk.submit"), 2);
}

TEST_P(RawRoad, AWaitingJobThatIsCancelledOrRefusedLeavesNothingBehind)
{
    InitiateAndHold(mRequest);
    mImporter->Cancel(mRequest);
    mImporter->Initiate(mRequest);
    // Cancelled while it waits, the job ends as aborted without being submitted, which makes two
    // aborts together with the one that was held.
    mImporter->Cancel(mRequest);
    mFaults.Release(mDecodeSite);
    ASSERT_TRUE(mLog.WaitFor(kAborted, 2));

    InitiateAndHold(mRequest);
    mImporter->Cancel(mRequest);
    mImporter->Initiate(mRequest);
    // Set only now, since the first job had to be accepted; the failure meets the waiting job when
    // its turn comes after the release.
    mFaults.Fail("sdk.submit");
    mFaults.Release(mDecodeSite);
    ASSERT_TRUE(mLog.WaitFor("Auto-cleaned frame 1"));
    EXPECT_EQ(mLog.Count("Failed to queue " + mDecoderName + " for frame 1, status: 12\r\n"), 1);
    EXPECT_EQ(GetFrameCache().CountFrames(), 0u);

    mFaults.Release("sdk.submit");
    // Succeeds only if no job with this identifier is left in the map; otherwise the answer would
    // be 5.
    EXPECT_EQ(TryFrame(mClip, mRequest), 0);
}

TEST_P(RawRoad, NothingThatIsRefusedIsTracedAsCached)
{
    // The trace goes with a submission that the SDK accepted, not with a stored frame: an aborted
    // job has one, a refused job has none.
    const auto countCaching = [&](int inFrame) {
        return mLog.Count("Caching " + mDecoderName + " frame " + std::to_string(inFrame) + "\r\n");
    };

    // Equal to a job in flight, from either entry.
    InitiateAndHold(mRequest);
    EXPECT_EQ(TryFrame(mClip, mRequest), 5);
    const Host::AsyncImporter second(mClip);
    EXPECT_EQ(second.Initiate(mRequest), 0);
    mFaults.Release(mDecodeSite);
    EXPECT_TRUE(AwaitFrame(mRequest));
    WaitUntilIdle();
    EXPECT_EQ(countCaching(1), 1) << "the frame that was decoded";

    // Refused by the SDK at once, and once it is the turn of a job that waited behind an aborted one.
    mFaults.Fail("sdk.submit");
    EXPECT_EQ(TryFrame(mClip, MakeRequest(0)), 5);
    EXPECT_EQ(mImporter->Initiate(MakeRequest(0)), 0);
    // The next job must be accepted and held, so the failure is lifted here and set again just
    // before the release.
    mFaults.Release("sdk.submit");

    const FrameRequest waiting = MakeRequest(2);
    InitiateAndHold(waiting);
    mImporter->Cancel(waiting);
    mImporter->Initiate(waiting);
    mFaults.Fail("sdk.submit");
    mFaults.Release(mDecodeSite);
    ASSERT_TRUE(mLog.WaitFor("Failed to queue " + mDecoderName + " for frame 2"));
    WaitUntilIdle();
    EXPECT_EQ(countCaching(0), 0);
    EXPECT_EQ(countCaching(2), 1) << "the aborted job's, and none for the one that the SDK refused";
}

TEST_P(RawRoad, AWaitingJobThatAnotherDisplacesIsRefusedAndNotTracedAsCached)
{
    // A job of the importer's waits behind its aborted one, and is aborted in its turn while the importer still
    // wants its frame. An equal request of another importer's then takes its place.
    const Host::AsyncImporter second(mClip);
    InitiateAndHold(mRequest);
    mImporter->Cancel(mRequest);
    mImporter->Initiate(mRequest);
    mModule.Call(8, nullptr, mClip.GetInstance());
    EXPECT_EQ(second.Initiate(mRequest), 0);

    mFaults.Release(mDecodeSite);
    EXPECT_TRUE(AwaitFrame(mRequest));
    WaitUntilIdle();
    // One for the cancelled job and one for the second importer's; the displaced job is dropped
    // before it is submitted.
    EXPECT_EQ(mLog.Count("Submitting " + mDecoderName + " for frame 1\r\n"), 2);
    EXPECT_EQ(mLog.Count("Caching " + mDecoderName + " frame 1\r\n"), 2)
        << "the cancelled job's and the frame that was decoded, none for the displaced one";
}

TEST_P(RawRoad, TheLastJobTakesItsCoordinatorWithItInsideItsOwnBatch)
{
    InitiateAndHold(mRequest);
    mImporter.reset();
    CloseClips();
    // The held job keeps the coordinator alive after the importer and the clip are gone.
    EXPECT_EQ(mLog.Count(kCoordinatorGone), 0);

    mFaults.Release(mDecodeSite);
    EXPECT_TRUE(mLog.WaitFor(kCoordinatorGone));
    WaitUntilIdle();
    EXPECT_EQ(mLog.Count(kAborted), 1);
    // An abort that comes from closing is expected and must not be reported as a problem.
    EXPECT_THAT(mLog.Problems(), IsEmpty());
}

TEST_P(EveryRoad, AFrameOnItsWayIntoTheCacheSurvivesTheCloseOfEverything)
{
    // Held after the decode, where a close no longer aborts anything; storing the frame needs
    // neither the importer nor the clip.
    mFaults.Hold("host.cache");
    mImporter->Initiate(mRequest);
    ASSERT_TRUE(mFaults.WaitForCalls("host.cache", 1));
    mImporter.reset();
    CloseClips();

    mFaults.Release("host.cache");
    EXPECT_TRUE(AwaitFrame(mRequest));
}

} // namespace
} // namespace Testing
