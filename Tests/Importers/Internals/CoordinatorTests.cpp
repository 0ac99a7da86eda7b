// The result codes of failed decodes, which the entries do not pass on.

#include "VireoDecodeCoordinator.h"

#include "Host/Suites.h"
#include "HostServices.h"
#include "SuiteCache.h"
#include "Support/Frames.h"
#include "Support/PluginTest.h"
#include "Support/Probes.h"

namespace Kestrel {
namespace {

/// The code and the message of the future's failure; empty when it gives a frame.
std::string AwaitFailure(const FrameFuture& inFuture)
{
    WaitForFuture(inFuture);
    try
    {
        // Throws what the job failed with. Other exception types are not caught and fail the test.
        inFuture.GetValue();
        return "";
    }
    catch (const velacore::config::vela_exception& exception)
    {
        std::ostringstream text;
        // The code comes first, as eight hexadecimal digits without a prefix, so a test can cut it
        // off with substr(0, 8).
        text << std::hex << std::uppercase << exception.GetResult() << ' ' << exception.what();
        return text.str();
    }
}

class Coordinator : public testing::Test
{
protected:
    Coordinator()
    {
        // The order matters: the SDK has to be initialised before the clip is made and loaded, and
        // the coordinator needs the loaded clip.
        Testing::PrepareRoad(Testing::Road::AsyncCPU);
        SuiteCache::Init(GetBasicSuite(Host::GetStdParms()));
        SdkInitialize("", kSdkOptionsNone);
        VireoSDK::MakeClip(mFolder / "clip.vrw", Testing::SmallClip());
        mClip = LoadThreadSafeClip(mFolder / "clip.vrw");
        mCoordinator = VireoDecodeCoordinator::Create(mClip, false);
    }

    ~Coordinator() override
    {
        // A job may still be using the suites, so they are released only once none is left.
        velacore::threads::WaitUntilIdle();
        SuiteCache::ReleaseAllSuites();
    }

    static DecodeParams MakeParams(CvPixelFormat inFormat)
    {
        return {.mRequestedWidth = 128, .mRequestedHeight = 64, .mPixelFormat = inFormat};
    }

    std::string Decode(const DecodeParams& inParams)
    {
        // Blocks until the future is done, so a request that a held site would stall must keep its
        // future instead.
        return AwaitFailure(mCoordinator->CreateDecodeFuture(inParams));
    }

    const DecodeParams mRaw = MakeParams(CvPixelFormat::RawCPU);
    const DecodeParams mDeveloped = MakeParams(CvPixelFormat::BGRX8u);
    // Declared before the clip and the coordinator, so it is destroyed after them and the file
    // outlasts its users.
    const Testing::TemporaryFolder mFolder;
    Testing::DiagnosticLog mLog;
    Testing::FaultSites mFaults;
    ClipPtr mClip;
    std::shared_ptr<VireoDecodeCoordinator> mCoordinator;
};

TEST_F(Coordinator, EachFailureHasItsResultCode)
{
    // Raw frames have codes of their own for a missing frame and a refused submission; the other
    // failures share one.
    const std::tuple<const char*, DecodeParams, const char*> cases[] = {
        {"media.frame", mRaw, "A00F0006"},        {"sdk.submit", mRaw, "A00F000F"},
        {"sdk.decompress", mRaw, "F865001E"},     {"host.cache", mRaw, "F865001E"},
        {"media.frame", mDeveloped, "F865001E"},  {"sdk.develop", mDeveloped, "F865001E"},
        {"host.convert", mDeveloped, "F865001E"}, {"media.frix", mDeveloped, "F865001E"},
    };
    for (const auto& [site, params, code] : cases)
    {
        mFaults.Fail(site);
        EXPECT_EQ(Decode(params).substr(0, 8), code) << site;
        // Otherwise the next case could fail at this site instead of its own.
        mFaults.Release(site);
    }
}

TEST_F(Coordinator, AnAbortedJobFailsAndLaterOnesDoNot)
{
    // Keeps the first job in flight while the requests below meet it.
    mFaults.Hold("sdk.decompress");
    const FrameFuture inFlight = mCoordinator->CreateDecodeFuture(mRaw);
    // This returns although the job is held, so the refusal comes at once.
    EXPECT_EQ(Decode(mRaw), "A00F000F Duplicate job already in flight");
    mCoordinator->AbortAllRequests();
    // After the abort an equal request is accepted, but has to wait until the aborted job has
    // ended.
    const FrameFuture displaced = mCoordinator->CreateDecodeFuture(mRaw);
    mCoordinator->AbortRequest(MakeRequestIdentifier(mRaw));
    EXPECT_EQ(Decode(mRaw), "A00F000F Duplicate job already in flight") << "its requester still waits for it";
    // Aborting everything makes room again, so the last request takes the place of the waiting
    // one, which fails as replaced.
    mCoordinator->AbortAllRequests();
    const FrameFuture last = mCoordinator->CreateDecodeFuture(mRaw);
    mFaults.Release("sdk.decompress");

    EXPECT_EQ(AwaitFailure(inFlight), "F865001E Vireo SDK decode failed with status: 11");
    EXPECT_EQ(AwaitFailure(displaced), "A00F000F Replaced by an equal request while waiting for an aborted job");
    EXPECT_EQ(AwaitFailure(last), "");
}

TEST_F(Coordinator, DoesNotKeepItsClipAlive)
{
    // The fixture's reference goes while the coordinator lives on, so both kinds of request must
    // find the clip closed.
    mClip.reset();
    EXPECT_EQ(Decode(mRaw), "F865001E Clip closed during decode request");
    EXPECT_EQ(Decode(mDeveloped), "F865001E Clip closed during decode request");
}

TEST_F(Coordinator, NeverFallsBackFromTheGPU)
{
    mCoordinator = VireoDecodeCoordinator::Create(mClip, true);
    // Only the raw road depends on the GPU decoder here; developed frames still succeed.
    EXPECT_EQ(Decode(mRaw), "A00F000F GPU decoder not available for frame 0");
    EXPECT_EQ(Decode(mDeveloped), "");
}

/// No clip of the SDK's is that large.
template <std::uint64_t OutputSize>
struct DecoderOfHugeFrames
{
    static std::uint64_t GetOutputBufferSize(const VireoSDK::AsyncDecompressJob&) { return OutputSize; }
    VireoSDK::DecodeStatus Submit(VireoSDK::AsyncDecompressJob&) { return VireoSDK::kStatusDecoderUnavailable; }
};

TEST_F(Coordinator, ARawFrameWhoseSizeWrapsIsNotPrepared)
{
    // Builds a job without submitting it and looks at the outcome of its preparation.
    const auto isPrepared = [&]<class Decoder>(Decoder inDecoder) {
        const auto promise = RawDecodeJob::FramePromise::Create(nullptr).first;
        return DecoderJob<Decoder, kAsyncRoadNames>(inDecoder, mRaw, promise, mClip, mCoordinator).mPreflightOK;
    };
    EXPECT_TRUE(isPrepared(DecoderOfHugeFrames<16>()));
    // Cut to 32 bits this would be 16, the size that has just been accepted. The largest value
    // would wrap as soon as anything were added to it.
    EXPECT_FALSE(isPrepared(DecoderOfHugeFrames<(std::uint64_t{1} << 32) + 16>()));
    EXPECT_FALSE(isPrepared(DecoderOfHugeFrames<UINT64_MAX>()));
}

} // namespace
} // namespace Kestrel
