// The asynchronous entry, and the pending requests of its importer.

#include "DecodeTest.h"

#include "velacore/Strings.h"
#include "velacore/Threads.h"

#include <future>

namespace Testing {
namespace {

TEST_P(EveryRoad, AnInitiatedFrameArrivesInTheCacheAndCanBeAskedForAgain)
{
    const std::string expected = BytesOf(mClip.GetFrame(mRequest));
    // Cleared so that what Take finds below comes from the asynchronous entry.
    GetFrameCache().Clear();
    for (int round = 1; round <= 2; ++round)
    {
        EXPECT_EQ(mImporter->Initiate(mRequest), 0);
        // The clean-up follows the storing of the frame, so Take needs no patience. The count
        // makes round 2 wait for a trace of its own.
        ASSERT_TRUE(mLog.WaitFor("VireoAsyncImporter: Auto-cleaned frame 1, remaining: 0\r\n", round));
        EXPECT_TRUE(BytesOf(GetFrameCache().Take(mRequest.AsKey())) == expected);
    }

    // Cancelling what has already finished is no error: it answers 0 and is only logged.
    EXPECT_EQ(mImporter->Cancel(mRequest), 0);
    EXPECT_EQ(mLog.Count("Cancel requested for frame 1 (already completed or never started)\r\n"), 1);
}

TEST_P(EveryRoad, APendingRequestIsDecodedOnce)
{
    InitiateAndHold(mRequest);
    // A repeat before the first has ended also answers 0, but gets no job of its own.
    EXPECT_EQ(mImporter->Initiate(mRequest), 0);
    EXPECT_EQ(mLog.Count("VireoAsyncImporter: Decode already pending for frame 1\r\n"), 1);

    mFaults.Release(mDecodeSite);
    EXPECT_TRUE(AwaitFrame(mRequest));
    WaitUntilIdle();
    EXPECT_EQ(mFaults.Calls(mDecodeSite), 1);
}

TEST_P(RawRoad, OfTwoThreadsWithOneRequestOnlyOneReachesTheCoordinator)
{
    // Stops the first thread inside Initiate, after it has claimed the request. Were the claim
    // made only after the frame is read, the second thread would read it too and the calls would
    // come to 2.
    mFaults.Hold("media.frame");
    const auto initiate = [&] { return mImporter->Initiate(mRequest); };
    auto first = std::async(std::launch::async, initiate);
    EXPECT_TRUE(mFaults.WaitForCalls("media.frame", 1));
    auto second = std::async(std::launch::async, initiate);
    EXPECT_TRUE(mLog.WaitFor("Decode already pending for frame 1"));

    mFaults.Release("media.frame");
    EXPECT_EQ(first.get(), 0);
    EXPECT_EQ(second.get(), 0);
    EXPECT_TRUE(AwaitFrame(mRequest));
    EXPECT_EQ(mFaults.Calls("media.frame"), 1);
}

TEST_P(EveryRoad, AFailedRequestAnswers0AndDoesNotBlockTheNext)
{
    mFaults.Fail("media.frame");
    EXPECT_EQ(mImporter->Initiate(mRequest), 0);
    // The answer 0 does not tell of the failure. The clean-up shows that the request is no longer
    // pending, so the next one is not taken for a repeat.
    ASSERT_TRUE(mLog.WaitFor("Auto-cleaned frame 1"));

    mFaults.Release("media.frame");
    EXPECT_EQ(mImporter->Initiate(mRequest), 0);
    EXPECT_TRUE(AwaitFrame(mRequest));
}

TEST_P(RawRoad, NoExceptionLeavesTheEntryOrKeepsTheRequestClaimed)
{
    // An int is not derived from std::exception, yet it must be caught as well. It answers 2 but
    // adds no problem to the log, as the single entry below shows.
    mFaults.Throw("media.frame", std::make_exception_ptr(42));
    EXPECT_EQ(mImporter->Initiate(mRequest), 2);
    mFaults.Throw("media.frame", std::make_exception_ptr(std::bad_alloc()));
    EXPECT_EQ(mImporter->Initiate(mRequest), 2);
    EXPECT_THAT(mLog.Problems(), ElementsAre(HasSubstr("AsyncImporterEntry: std::bad_alloc")));

    // With traces off, the throwing sink is left to the report of the exception, so a second
    // exception arises while the first is being handled.
    velacore::debug::SetTraceLevel(0);
    velacore::debug::SetDiagnosticSink([](const auto&) { throw std::bad_alloc(); });
    EXPECT_EQ(mImporter->Initiate(mRequest), 2) << "with no memory even for the log";
    velacore::debug::SetDiagnosticSink({});

    mFaults.Release("media.frame");
    EXPECT_EQ(mImporter->Initiate(mRequest), 0);
    // A request that was still claimed would answer 0 too, as already pending, so only the frame
    // itself shows that each failure gave its claim back.
    EXPECT_TRUE(AwaitFrame(mRequest));
}

TEST_P(LegacyRoad, AFlushSparesOnlyTheTasksThatHaveStarted)
{
    const int workers = static_cast<int>(velacore::threads::CountUsableCores());
    // With 8 workers this makes 109 requests: 8 occupy a worker each and 101 stay queued. The
    // warning comes from the 101st pending request on, so 9 times.
    const int requests = workers + 101;
    mFaults.Hold(mDecodeSite);
    FrameRequest request = mRequest;
    // A new request value makes each one a request of its own; equal ones would be turned away as
    // pending.
    for (int count = 0; count < requests; ++count, ++request.mRequestValue)
        mImporter->Initiate(request);
    ASSERT_TRUE(mFaults.WaitForCalls(mDecodeSite, workers));
    EXPECT_EQ(mLog.Count("WARNING: High pending decode count: "), requests - 100);

    EXPECT_EQ(mImporter->Flush(), 0);
    // The flush forgets started and queued requests alike, but a started task runs on and stores
    // its frame. A queued one ends before it reads anything, so both counts below equal the number
    // of workers.
    EXPECT_EQ(mLog.Count("Flushed " + std::to_string(requests) + " pending decodes\r\n"), 1);
    mFaults.Release(mDecodeSite);
    WaitUntilIdle();
    EXPECT_EQ(mFaults.Calls("media.frame"), workers);
    EXPECT_EQ(static_cast<int>(GetFrameCache().CountFrames()), workers);
}

TEST_P(EveryRoad, AnImporterOutlivesTheClipAndItsInformation)
{
    // Made now, because it takes the clip to make a request and the clip is closed below.
    const FrameRequest later = MakeRequest(2);
    const std::u16string otherPath = velacore::UTF8ToUTF16(MakeClip(SmallClip(), "other.vrw"));
    imFileAccessRec8 access{};
    // The path is a named variable because the record holds only a pointer into it.
    imOpenClipRec reopen = {{}, otherPath.c_str(), {}, mClip.GetInstance(), {}, 1000};
    EXPECT_EQ(mModule.Call(39, &access, &reopen), 0);
    EXPECT_EQ(mImporter->Initiate(mRequest), 0);
    EXPECT_TRUE(mLog.WaitFor("Auto-cleaned frame 1"));

    CloseClips();
    EXPECT_EQ(mImporter->Initiate(later), 0);
    EXPECT_TRUE(mLog.WaitFor("Auto-cleaned frame 2"));
    // Nothing was taken out of the cache, so this covers both requests: with its clip reopened on
    // another file, or closed, the importer still answers 0 and cleans up, but no frame is stored.
    EXPECT_EQ(GetFrameCache().CountFrames(), 0u);
}

class AsyncEntry : public DecodeTest
{
protected:
    // Members are initialised in the order of their declaration, and the request and the importer
    // are both made from the clip.
    const Host::Clip& mClip = OpenClip();
    const FrameRequest mRequest = mClip.MakeRequest(1);
    const Host::AsyncImporter mImporter{mClip};
};

TEST_F(AsyncEntry, AnswersWhatItDoesNotServeAndWhatHasNoImporter)
{
    for (const auto& [selector, answer] : {std::pair{-1, 0}, {3, 3}, {5, 1}, {6, 1}, {7, 1}, {8, 0}, {100, 0}})
        EXPECT_EQ(mImporter.Send(selector, mRequest.AsRecord()), answer) << "selector " << selector;

    const aiEntry entry = mImporter.GetRecord().mEntry;
    // The record is there but its importer is null; selectors that answer 3 or 1 above then answer
    // 0.
    aiRequestRec withoutImporter = {nullptr, {}, mRequest.AsRecord()};
    for (int selector = 0; selector <= 7; ++selector)
        EXPECT_EQ(entry(selector, nullptr), 0) << "selector " << selector;
    for (const int selector : {0, 1, 3, 5, 6, 7})
        EXPECT_EQ(entry(selector, &withoutImporter), 0) << "selector " << selector;
    EXPECT_EQ(mLog.Count("VireoAsyncImporter"), 0);
}

TEST_F(AsyncEntry, ARequestWithoutAFormatAnswers2)
{
    // Here only the list is null and the count is kept; the other record keeps its list and has a
    // count of 0. Each condition must be enough by itself.
    imSourceVideoRec withoutList = mRequest.AsRecord();
    withoutList.mFormats = nullptr;
    imSourceVideoRec withEmptyList = mRequest.AsRecord();
    withEmptyList.mFormatCount = 0;
    for (const int selector : {0, 1})
    {
        EXPECT_EQ(mImporter.Send(selector, withoutList), 2);
        EXPECT_EQ(mImporter.Send(selector, withEmptyList), 2);
    }
}

TEST_F(AsyncEntry, AMissingRecordIsReportedAndTakenAsZeros)
{
    FrameRequest request = mRequest;
    request.mOptions.clear();
    EXPECT_EQ(mImporter.Initiate(request), 0);
    EXPECT_THAT(mLog.Problems(), ElementsAre(testing::ContainsRegex("BuildDecodeParams.*\"false\"")));

    // Clearing and resizing leaves a record of zeros, so the frame is looked for under the key of
    // a zeroed record and not of an empty one.
    request.mOptions.resize(Record::kSize);
    EXPECT_TRUE(AwaitFrame(request));
}

TEST_F(AsyncEntry, AfterSelector8NoImporterIsMade)
{
    EXPECT_EQ(mModule.Call(8, nullptr, mClip.GetInstance()), 0);
    imAsyncImporterRec record{};
    record.mInstance = mClip.GetInstance();
    // Copied before the call, to show that a refusal leaves the caller's record as it was.
    const std::string before(AsBytes(record));
    EXPECT_EQ(mModule.Call(46, &record), 99);
    EXPECT_SAME_BYTES(AsBytes(record), before);
    EXPECT_EQ(mLog.Count("VireoAsyncImporter: Init called with null parameters\r\n"), 1);
}

} // namespace
} // namespace Testing
