// Decoding when a decoder or a suite is missing, and what a decode that goes well tells the host's traces.

#include "DecodeTest.h"

namespace Testing {
namespace {

TEST_P(RawRoad, ADecoderThatCouldNotBeOpenedFailsItsOwnRoadOnly)
{
    // Must be set before the clip is opened, since that is when the decoders are opened.
    mFaults.Throw("sdk.open-decoder", std::make_exception_ptr(std::runtime_error("no threads")));
    const Host::Clip& clip = OpenClip();
    EXPECT_EQ(mLog.Count("Failed to initialize async decoder: no threads\r\n"), 1);
    // The comparison yields 1 on the GPU road and 0 on the other, where the GPU decoder is
    // unavailable without having thrown.
    EXPECT_EQ(mLog.Count("EXCEPTION - Failed to initialize GPU decoder: no threads\r\n"), GetParam() == Road::GPU);
    EXPECT_EQ(mLog.Count("Complete. AsyncDecoder=unavailable, GPUDecoder=unavailable\r\n"), 1);

    EXPECT_EQ(TryFrame(clip, clip.MakeRequest(1, mFormat)), 5);
    EXPECT_EQ(mLog.Count("assertion \"inDecoder\" failed: " + mDecoderName + " not available"), 1);
    EXPECT_EQ(mLog.Count("Vireo decode exception - " + mDecoderName + " not available for frame 1\r\n"), 1);
    // The same frame in the default format needs neither of the failed decoders.
    EXPECT_EQ(TryFrame(clip, clip.MakeRequest(1)), 0);
}

class MissingSuite : public DecodeTest, public testing::WithParamInterface<std::string>
{
};

TEST_P(MissingSuite, FailsTheRequest)
{
    // Comes before the clip is opened, so the suite is missing from the clip's start.
    mFaults.Fail("host.suite:" + GetParam());
    const Host::Clip& clip = OpenClip();
    EXPECT_EQ(TryFrame(clip, clip.MakeRequest(0)), 5);
    // Asking again must fail the same way, so the first failure leaves nothing behind that could
    // pass for a frame.
    EXPECT_EQ(TryFrame(clip, clip.MakeRequest(0)), 5);
    EXPECT_THAT(mLog.Problems(), testing::Each(HasSubstr(GetParam())));
    EXPECT_EQ(GetFrameCache().CountFrames(), 0u);
}

// Has no name generator, unlike the road suites: these parameters contain spaces, which a test
// name must not, so the tests are numbered.
INSTANTIATE_TEST_SUITE_P(, MissingSuite,
                         testing::Values("Corvid Frix Suite", "Corvid Frix Cache Suite",
                                         "Corvid Image Processing Suite"));

// Each entry is level, origin and text, joined as the sink in ADecodeIsTracedAndTimed joins them.
// Every "begin" has its "end", so the raw roads list two equal "end" entries, and both must occur.
std::vector<std::string> GetTracesOfADecode(Road inRoad)
{
    if (inRoad == Road::Legacy)
        return {"7 VireoDecodeCoordinator Creating legacy CPU decode future for frame 1",
                "10 import.kestrel begin LegacyCPUDecode 1",
                "8 VireoDecodeCoordinator Executing legacy CPU decode on worker thread for frame 1",
                "9 VireoDecodeCoordinator Legacy CPU decode succeeded for frame 1",
                "10 import.kestrel end",
                "8 VireoDecodeCoordinator Caching legacy CPU decoded frame 1",
                "9 VireoDecodeCoordinator Cached legacy CPU decoded frame 1"};

    const bool gpu = inRoad == Road::GPU;
    const std::string decoder = gpu ? "GPU decoder" : "Async CPU decoder";
    return {"7 VireoDecodeCoordinator Creating " + std::string(gpu ? "GPU" : "async CPU") +
                " decode future for frame 1",
            "10 import.kestrel begin " + std::string(gpu ? "GPUDecode" : "AsyncCPUDecode") + " 1",
            "8 VireoDecodeCoordinator Submitting " + decoder + " for frame 1",
            "10 import.kestrel begin SDKCallTime 1",
            "10 import.kestrel end",
            "8 VireoDecodeCoordinator Vireo SDK callback invoked for frame 1, status: 0",
            "10 import.kestrel end",
            "9 VireoDecodeCoordinator ProcessCallback: Decode succeeded for frame 1",
            "8 VireoDecodeCoordinator Caching " + decoder + " frame 1",
            "8 VireoDecodeCoordinator Cached " + decoder + " frame 1"};
}

/// Without the line end, and without the " #id" and the " at time" of a trace-recorder block.
std::string StripTiming(std::string inText)
{
    // Cuts at whichever comes first. The text must hold one of the two, as erase throws when given
    // npos.
    inText.erase(std::min(inText.find(" at "), inText.find("\r\n")));
    // "begin GPUDecode #7 1" becomes "begin GPUDecode 1". In "end #7" no space follows the id, so
    // the erase runs to the end of the text and leaves "end".
    if (const std::size_t id = inText.find(" #"); id != std::string::npos)
        inText.erase(id, inText.find(' ', id + 1) - id);
    return inText;
}

TEST_P(EveryRoad, ADecodeIsTracedAndTimed)
{
    std::vector<std::string> traces;
    // Set after the fixture has opened the clip, so only the traces of the decode are collected.
    velacore::debug::SetDiagnosticSink([&](const velacore::debug::Diagnostic& inTrace) {
        traces.push_back(std::to_string(inTrace.mLevel) + ' ' + inTrace.mOrigin + ' ' + StripTiming(inTrace.mText));
    });
    EXPECT_EQ(TryFrame(mClip, mRequest), 0);
    // The sink refers to the local traces, so it must be gone before the test returns.
    velacore::debug::SetDiagnosticSink({});
    // Compares without regard to order, so the test does not depend on how the traces of different
    // threads interleave; a missing or surplus trace still fails it.
    EXPECT_THAT(traces, testing::UnorderedElementsAreArray(GetTracesOfADecode(GetParam())));
}

} // namespace
} // namespace Testing
