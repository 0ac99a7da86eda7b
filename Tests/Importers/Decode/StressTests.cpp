// Eight threads do all that a host may do, at random, to clips that take all three roads.

#include "DecodeTest.h"

#include <random>
#include <shared_mutex>
#include <thread>

namespace Testing {
namespace {

constexpr int kThreads = 8;
constexpr int kStepsPerThread = 500;

/// A clip and its importer. The mutex is the host's promise to keep a close apart from other calls on the object.
class SharedClip
{
public:
    SharedClip(const Host::Module& inModule, std::string inPath) : mModule(inModule), mPath(std::move(inPath))
    {
        Reopen();
        for (std::size_t choice = 0; choice < kRequests; ++choice)
            mExpected[choice] = BytesOf(mClip->GetFrame(MakeRequest(choice)));
    }

    void TakeRandomStep(std::mt19937& ioRandom)
    {
        const std::size_t choice = ioRandom() % kRequests;
        const auto percentile = ioRandom() % 100;
        if (percentile < 5)
        {
            const std::lock_guard alone(mMutex);
            if (percentile < 2)
                Reopen();
            else
                mImporter.emplace(*mClip);
            return;
        }

        const std::shared_lock together(mMutex);
        if (percentile < 10)
            EXPECT_EQ(mImporter->Flush(), 0);
        else if (percentile < 25)
            CheckSynchronousFrame(choice);
        else
            EXPECT_EQ(mImporter->Send(percentile < 55 ? aiCancel : aiInitiate, MakeRequest(choice).AsRecord()), 0);
    }

    /// No job that was left behind may keep a frame from arriving.
    void CheckThatEveryFrameStillArrives()
    {
        mImporter->Flush();
        for (std::size_t choice = 0; choice < kRequests; ++choice)
        {
            const FrameRequest request = MakeRequest(choice);
            GetFrameCache().Take(request.AsKey());
            mImporter->Initiate(request);
            EXPECT_TRUE(BytesOf(AwaitFrame(request)) == mExpected[choice]) << mPath << ", request " << choice;
        }
    }

private:
    /// Few, so that the threads meet: two frames, raw and developed.
    static constexpr std::size_t kRequests = 4;

    static bool IsRaw(std::size_t inChoice) { return inChoice % 2 == 0; }

    FrameRequest MakeRequest(std::size_t inChoice) const
    {
        return mClip->MakeRequest(inChoice / 2, IsRaw(inChoice) ? CvPixelFormat::RawCPU : CvPixelFormat::BGRX8u, 2);
    }

    /// Selectors 8 and 9 come first, with the importer's decodes in flight.
    void Reopen()
    {
        mClip.emplace(mModule, mPath);
        mImporter.emplace(*mClip);
    }

    void CheckSynchronousFrame(std::size_t inChoice) const
    {
        std::string frame;
        const int result = ResultOf([&] { frame = BytesOf(mClip->GetFrame(MakeRequest(inChoice))); });
        const bool metAnEqualJob = result == 5 && IsRaw(inChoice);
        EXPECT_TRUE(metAnEqualJob || frame == mExpected[inChoice]) << mPath << ", request " << inChoice;
    }

    const Host::Module& mModule;
    const std::string mPath;
    std::string mExpected[kRequests];
    std::shared_mutex mMutex;
    std::optional<Host::Clip> mClip;
    std::optional<Host::AsyncImporter> mImporter;
};

class Stress : public PluginTest
{
protected:
    void Run()
    {
        PrepareRoad(Road::GPU);
        SharedClip clips[] = {{mModule, MakeClip(SmallClip(), "gpu.vrw")},
                              {mModule, MakeClip(SmallHdrClip(), "hdr.vrw")},
                              {mModule, MakeClip(SmallClip({{"cpu_only", "1"}, {"iso", "200"}}), "cpu.vrw")}};

        std::vector<std::jthread> threads;
        for (int seed = 0; seed < kThreads; ++seed)
        {
            threads.emplace_back([&, seed] {
                std::mt19937 random(seed);
                for (int step = 0; step < kStepsPerThread; ++step)
                    clips[random() % std::size(clips)].TakeRandomStep(random);
            });
        }
        threads.clear();

        for (SharedClip& clip : clips)
            clip.CheckThatEveryFrameStillArrives();
    }
};

TEST_F(Stress, EveryAcceptedJobCompletesOnceAndEveryCoordinatorGoes)
{
    const DiagnosticLog log;
    Run();
    ASSERT_TRUE(log.WaitFor("Coordinator being destroyed", log.Count("InitializeDecoders: Complete")));
    WaitUntilIdle();

    const int accepted = log.Count(": Submitting ");
    EXPECT_EQ(log.Count("Vireo SDK callback invoked"), accepted);
    EXPECT_EQ(log.Count("ProcessCallback: Decode"), accepted);
    EXPECT_EQ(log.Count("import.kestrel: end"), log.Count("import.kestrel: begin"));
    EXPECT_EQ(log.Count("Executing legacy CPU decode"), log.Count("Creating legacy CPU decode"));
    EXPECT_GT(log.Count("Submitting GPU decoder"), 0);
    EXPECT_GT(log.Count("Submitting Async CPU decoder"), 0);

    // Selector 47 may find an equal job in flight, and nothing else.
    EXPECT_THAT(log.Problems(), testing::Each(HasSubstr("Duplicate job already in flight")));
}

/// The lock of the traces orders the threads, and would hide races from ThreadSanitizer.
TEST_F(Stress, WithoutTraces)
{
    const DiagnosticLog log(0);
    Run();
}

} // namespace
} // namespace Testing
