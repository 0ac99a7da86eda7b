// Selector 47: how it reads a request, and what it answers when a step of the decode fails.

#include "DecodeTest.h"

#include "Media/Quorra.h"

namespace Testing {
namespace {

TEST_P(EveryRoad, TheFrameThatIsHandedBackIsTheOneInTheCache)
{
    // The number given to the request and the colour space carry through the whole call: the
    // colour space goes in as an ID, and must come out in the frame's description as the same
    // pair, 9 and 16.
    FrameRequest request = mRequest;
    request.mRequestValue = 0xFEED;
    const velamediatypes::ColorSpace colorSpace = {9, 16};
    request.mColorSpace = HC::VELAColorSpaceToCvSDKColorSpaceID(colorSpace);

    const HC::VideoFrameRef frame = mClip.GetFrame(request);
    EXPECT_EQ(GetFrameCache().Take(request.AsKey()), frame);
    EXPECT_EQ(frame->GetDescription().mColorSpace, colorSpace);

    // An empty colour space ID is a valid request, and its frame is labelled OR709.
    request.mColorSpace = {};
    EXPECT_EQ(mClip.GetFrame(request)->GetDescription().mColorSpace, HC::ColorSpaces::OR709());
    EXPECT_THAT(mLog.Problems(), IsEmpty());
}

TEST_P(EveryRoad, AFailedStepFailsItsRequestAndLeavesNothing)
{
    // The legacy road develops the frame by other calls than the two raw roads, so each row below
    // says whether the road under test gets to its site.
    const bool raw = GetParam() != Road::Legacy;
    const std::string decoder = !raw ? "legacy CPU" : GetParam() == Road::GPU ? "GPU decoder" : "Async CPU decoder";
    const struct
    {
        const char* mSite;
        // How many calls at the site succeed before the fault strikes. With 1, the first
        // allocation passes and the second fails.
        int mPassFirst;
        bool mApplies;
        std::string mMessage;
    } steps[] = {
        {"media.frame", 0, raw, "Preflight failed - memory allocation failure"},
        {"sdk.submit", 0, raw, "Vireo SDK rejected job, status: 12"},
        {"sdk.decompress", 0, raw, "Vireo SDK decode failed with status: 13"},
        {"media.frame", 0, !raw, "Failed to create VideoFrame for legacy decode"},
        {"media.memory", 1, !raw, "Failed to allocate temp decode buffer"},
        {"sdk.develop", 0, !raw, "Vireo SDK DecodeVideoFrame failed, status: 13"},
        {"host.convert", 0, !raw, "Failed to copy legacy CPU decoded frame, error: -1"},
        {"media.frix", 0, true, "Failed to create FrixHand from VideoFrame for caching"},
        {"host.cache", 0, true, "Failed to add " + decoder + " decoded frame 1 to cache, error: -1"},
    };

    for (const auto& step : steps)
    {
        // A fault at a site that this road doesn't reach would not strike, and the request would
        // answer 0 instead of 5.
        if (!step.mApplies)
            continue;
        SCOPED_TRACE(step.mSite);
        mFaults.Fail(step.mSite, step.mPassFirst);
        EXPECT_EQ(TryFrame(mClip, mRequest), 5);
        // Without the release, this fault would still be armed while the next row waits for its
        // own message.
        mFaults.Release(step.mSite);

        // Blocks held by a job that is still winding down would spoil the count of blocks below.
        WaitUntilIdle();
        // The log grows over all rows. One match is still right, because no two rows that apply to
        // the same road have the same message.
        EXPECT_EQ(mLog.Count("Kestrel: OnGetSourceVideo: Vireo decode exception - " + step.mMessage + "\r\n"), 1);
        EXPECT_EQ(mLog.Problems().back(), "Kestrel::Kestrel::OnGetSourceVideo: " + step.mMessage);
        EXPECT_EQ(QR_CountBlocksInUse(), 0u) << "in the cache or anywhere else";
    }
    // With every fault released, the request that failed at each step succeeds.
    EXPECT_EQ(TryFrame(mClip, mRequest), 0);

    // The first handle goes to the cache and passes; the second one, which carries the frame back
    // to the host, fails.
    mFaults.Fail("media.frix", 1);
    EXPECT_EQ(TryFrame(mClip, mRequest), 5) << "the handle for the answer";
}

TEST_P(EveryRoad, AnExceptionOfAnyKindAnswers5)
{
    mFaults.Throw("media.frame", std::make_exception_ptr(std::runtime_error("odd")));
    EXPECT_EQ(TryFrame(mClip, mRequest), 5);
    EXPECT_EQ(mLog.Count("Kestrel: OnGetSourceVideo: Exception - odd\r\n"), 1);

    // An int has no message to report, so the log gets a fixed text.
    mFaults.Throw("media.frame", std::make_exception_ptr(42));
    EXPECT_EQ(TryFrame(mClip, mRequest), 5);
    EXPECT_EQ(mLog.Count("Kestrel: OnGetSourceVideo: Unknown exception\r\n"), 1);
    // Both failures are in the log, but together they add a single entry to the problems.
    EXPECT_EQ(mLog.Problems().size(), 1u);
}

TEST_P(RawRoad, ASubmitThatThrowsLeavesNoJobBehind)
{
    // A standard exception and a plain int, so that the cleanup can't depend on the type that is
    // thrown.
    for (const std::exception_ptr& exception : {std::make_exception_ptr(std::bad_alloc()), std::make_exception_ptr(42)})
    {
        mFaults.Throw("sdk.submit", exception);
        EXPECT_EQ(TryFrame(mClip, mRequest), 5);
        mFaults.Release("sdk.submit");
        // An entry left over from the failed submit would make this equal request look like a
        // duplicate in flight, and it would answer 5.
        EXPECT_EQ(TryFrame(mClip, mRequest), 0);
    }
}

TEST_P(LegacyRoad, ASizeThatWrapsIn32BitsFailsBeforeAnythingIsAllocated)
{
    // Cut to 32 bits, each has the bytes of the clip's 128 by 64 pixels.
    for (const Host::FrameSize size : {Host::FrameSize{128 + (1 << 30), 64}, Host::FrameSize{128, 64 + (1 << 23)}})
    {
        // In the second size the extra height adds 128 * 2^23 = 2^30 pixels; at four bytes each
        // that is 2^32 bytes, which is 0 in 32 bits.
        FrameRequest request = mRequest;
        request.mFormat = {size.mWidth, size.mHeight, mFormat};
        EXPECT_EQ(TryFrame(mClip, request), 5);
    }
    EXPECT_EQ(mLog.Count("Vireo decode exception - Failed to allocate temp decode buffer"), 2);
    EXPECT_EQ(mFaults.Calls("media.memory"), 0);
}

// Calls selector 47 with a record that a test has bent by hand, which the host's own wrapper would
// not send.
class SourceVideo : public DecodeTest
{
protected:
    /// The frame that selector 47 writes; it must write one exactly when it answers 0, and otherwise answer 5.
    HC::VideoFrameRef Send(imSourceVideoRec inRecord) const
    {
        // Null before the call, so that a handle which the selector wrote can be told from none.
        Frix frix = nullptr;
        inRecord.mInstance = mClip.GetInstance();
        inRecord.mResult = &frix;
        const int result = mModule.Call(47, nullptr, &inRecord);
        EXPECT_EQ(result, frix ? 0 : 5);

        // The reference to the frame is taken before the handle is disposed of, and it is what the
        // caller keeps.
        HC::VideoFrameRef frame = PD::GetVideoFrameFromFrix(frix);
        PD::DisposeFrix(frix);
        return frame;
    }

    const Host::Clip& mClip = OpenClip();
    // Built from the clip, so it must stay declared after it.
    const FrameRequest mRequest = mClip.MakeRequest(1);
};

TEST_F(SourceVideo, TheFirstFormatWithASizeDecides)
{
    const auto decodedWidth = [&](const std::vector<imFrameFormat>& inFormats) {
        imSourceVideoRec record = mRequest.AsRecord();
        // The record points into the vector, which outlives the call.
        record.mFormats = inFormats.data();
        record.mFormatCount = static_cast<std::int32_t>(inFormats.size());
        const HC::VideoFrameRef frame = Send(record);
        return frame ? frame->GetDescription().mWidth : 0;
    };
    constexpr CvPixelFormat kBytes = CvPixelFormat::BGRX8u;

    // Width 0 and height -1 rule out the first two formats, whatever their pixel format; 64 by 32
    // is the first real size, and the fourth format is not considered.
    EXPECT_EQ(decodedWidth({{0, 64, CvPixelFormat::Unusable}, {128, -1, kBytes}, {64, 32, kBytes}, {32, 16, kBytes}}),
              64u);
    // The first size decides even if its pixel format is unusable: the good format behind it is
    // not tried.
    EXPECT_EQ(decodedWidth({{128, 64, CvPixelFormat::Unusable}, {64, 32, kBytes}}), 0u);
    EXPECT_EQ(decodedWidth({{0, 0, kBytes}}), 0u);
    EXPECT_EQ(decodedWidth({}), 0u);
    EXPECT_THAT(mLog.Problems(), IsEmpty());

    // These two get as far as the decode and so leave a problem each, unlike the refusals above.
    // 0xFFFFFFFE is printed as a signed number, -2.
    EXPECT_EQ(decodedWidth({{100, 50, kBytes}}), 0u);
    EXPECT_EQ(decodedWidth({{128, 64, CvPixelFormat{0xFFFFFFFE}}}), 0u);
    EXPECT_THAT(mLog.Problems(), ElementsAre(HasSubstr("DecodeVideoFrame failed, status: 10"),
                                             HasSubstr("only supports standard BGRA formats, got format: -2")));
}

TEST_F(SourceVideo, TheTimeIsTruncatedToAFrameOfTheClip)
{
    const std::int64_t duration = mRequest.mFrameDuration;
    imSourceVideoRec record = mRequest.AsRecord();
    // Division truncates towards zero: 1 - duration gives frame 0, where rounding down would give
    // -1, and 3 * duration - 1 is the last tick of frame 2.
    for (const auto& [time, frameNumber] : {std::pair{1 - duration, 0}, {duration, 1}, {3 * duration - 1, 2}})
    {
        record.mTime = time;
        // Finding the frame under the key of the expected number shows which one was decoded.
        EXPECT_TRUE(Send(record) && GetFrameCache().Take(mClip.MakeRequest(frameNumber).AsKey())) << time;
    }
    // The clip ends with frame 2, so 3 * duration is the first time past it, and -duration is the
    // first that truncates to -1.
    for (const std::int64_t time : {-duration, 3 * duration, INT64_MIN})
    {
        record.mTime = time;
        EXPECT_FALSE(Send(record)) << time;
    }
}

TEST_F(SourceVideo, AMissingRecordIsZerosAndAClipWithOneTrackGetsHdrMode2)
{
    FrameRequest request = mRequest;
    request.mOptions.clear();
    EXPECT_TRUE(Send(request.AsRecord()));

    // The frame made without a record must lie under the key of a zeroed record whose HDR mode is
    // 2.
    request.mOptions.resize(Record::kSize);
    Poke<int>(request.mOptions, Record::kHDRMode, 2);
    EXPECT_TRUE(GetFrameCache().Take(request.AsKey()));
}

TEST_F(SourceVideo, AfterSelector8ThereIsNoFrame)
{
    EXPECT_EQ(mModule.Call(8, nullptr, mClip.GetInstance()), 0);
    // Send also checks that the answer is 5.
    EXPECT_FALSE(Send(mRequest.AsRecord()));
}

} // namespace
} // namespace Testing
