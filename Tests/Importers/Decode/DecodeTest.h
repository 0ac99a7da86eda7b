#pragma once

#include "Host/AsyncImporter.h"
#include "Support/Frames.h"
#include "Support/PluginTest.h"
#include "Support/Probes.h"
#include "Support/Record.h"
#include "velacore/Threads.h"

#include <gmock/gmock.h>

namespace Testing {

using Host::FrameRequest;
using Host::GetFrameCache;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using velacore::threads::WaitUntilIdle;

class DecodeTest : public PluginTest
{
protected:
    /// Opens the gates that a failed test has left shut.
    void TearDown() override
    {
        for (const char* site : {"sdk.develop", "sdk.decompress", "media.frame", "host.cache"})
            mFaults.Release(site);
        PluginTest::TearDown();
    }

    /// What selector 47 answers.
    static int TryFrame(const Host::Clip& inClip, const FrameRequest& inRequest)
    {
        return ResultOf([&] { inClip.GetFrame(inRequest); });
    }

    DiagnosticLog mLog;
    FaultSites mFaults;
};

/// With a clip that is open for the road of the parameter, and an asynchronous importer of it.
class RoadTest : public DecodeTest, public testing::WithParamInterface<Road>
{
protected:
    void TearDown() override
    {
        mImporter.reset();
        DecodeTest::TearDown();
    }

    FrameRequest MakeRequest(std::uint32_t inFrameNumber) const { return mClip.MakeRequest(inFrameNumber, mFormat); }

    /// Initiates the request, and returns when the SDK is about to decode it. Release(mDecodeSite) lets it go on.
    void InitiateAndHold(const FrameRequest& inRequest)
    {
        const int calls = mFaults.Calls(mDecodeSite);
        mFaults.Hold(mDecodeSite);
        EXPECT_EQ(mImporter->Initiate(inRequest), 0);
        EXPECT_TRUE(mFaults.WaitForCalls(mDecodeSite, calls + 1));
    }

    const CvPixelFormat mFormat = PrepareRoad(GetParam());
    const char* const mDecodeSite = GetDecodeSite(GetParam());
    Host::Clip& mClip = OpenClip();
    const FrameRequest mRequest = MakeRequest(1);
    std::optional<Host::AsyncImporter> mImporter{std::in_place, mClip};
};

/// Their instances are in DecodeTest.cpp.
using EveryRoad = RoadTest;

class RawRoad : public RoadTest
{
protected:
    const std::string mDecoderName = GetParam() == Road::GPU ? "GPU decoder" : "Async CPU decoder";
};

class LegacyRoad : public RoadTest
{
};

} // namespace Testing
