// Clips that change under the importer, and what opening many of them leaves behind.

#include "Host/AsyncImporter.h"
#include "Support/Frames.h"
#include "Support/PluginTest.h"
#include "Support/Probes.h"
#include "velacore/Threads.h"

#include <thread>

namespace Testing {
namespace {

// Damages a clip's file in the middle of a decode, once for each road. Check holds the decode at
// its fault site, does the damage, lets the decode go on, and then looks at three things: new
// requests for the clip fail, what was known about the clip is unchanged, and another clip still
// works.
class DamagedClip : public PluginTest, public testing::WithParamInterface<Road>
{
protected:
    /// The damage is done while a decode is under way.
    void Check(const std::function<void(const std::string& inPath)>& inDamage)
    {
        const CvPixelFormat format = PrepareRoad(GetParam());
        VireoSDK::ClipRecipe recipe = SmallClip();
        recipe.mAudioChannels = 1;
        const std::string path = MakeClip(recipe);
        Host::Clip& clip = OpenClip(path);
        // Made from the same recipe but in a file of its own, which stays whole.
        const Host::Clip& other = OpenClip(MakeClip(recipe, "other.vrw"));
        const std::string details = clip.GetDetails();
        const std::string options = clip.GetOptions();

        const DiagnosticLog log;
        FaultSites faults;
        const Host::AsyncImporter importer(clip);
        // The hold has to be in place before the request starts, or the decode could pass its site
        // before the file is damaged.
        faults.Hold(GetDecodeSite(GetParam()));
        EXPECT_EQ(importer.Initiate(clip.MakeRequest(2, format)), 0);
        ASSERT_TRUE(faults.WaitForCalls(GetDecodeSite(GetParam()), 1));
        inDamage(path);
        faults.Release(GetDecodeSite(GetParam()));
        // This line in the log tells that the held request is over. The log has been listening
        // since before the request, so the line cannot be missed, and the checks below do not race
        // with the decode.
        ASSERT_TRUE(log.WaitFor("Auto-cleaned frame 2"));

        float sample = 0;
        EXPECT_EQ(ResultOf([&] { clip.GetFrame(clip.MakeRequest(2, format)); }), 5);
        EXPECT_EQ(ResultOf([&] { clip.ReadAudio(0, 0, {&sample, 1}); }), 5);
        // Neither the held decode nor the failed request may leave a frame of the damaged clip in
        // the cache.
        EXPECT_EQ(Host::GetFrameCache().CountFrames(), 0u);

        EXPECT_EQ(clip.GetDetails(), details);
        EXPECT_TRUE(clip.GetOptions() == options);
        EXPECT_TRUE(other.GetFrame(other.MakeRequest(2, format)));
    }
};

TEST_P(DamagedClip, CutShortFailsItsRequestsAndNothingElse)
{
    // A single missing byte has to be enough.
    Check([](const std::string& inPath) { std::filesystem::resize_file(inPath, ReadFile(inPath).size() - 1); });
}

TEST_P(DamagedClip, DeletedFailsItsRequestsAndNothingElse)
{
    Check([](const std::string& inPath) { std::filesystem::remove(inPath); });
}

INSTANTIATE_TEST_SUITE_P(, DamagedClip, testing::ValuesIn(kRoads), testing::PrintToStringParamName());

using ManyOpens = PluginTest;

// Takes the number of threads and files after a first decode as the baseline, opens and closes a
// clip 1000 times over, and expects to be back at the baseline. The clip and its importer live for
// one round of the loop, so what they leave behind adds up.
TEST_F(ManyOpens, LeaveNoThreadOrFileHandle)
{
    constexpr int kOpens = 1000;
    constexpr int kOpensPerDecode = 25;
    const std::string path = MakeClip();
    // Linux lists one entry per thread in the first folder and one per open file in the second. If
    // the listing itself needs a file, it does so in both counts, and the comparison still holds.
    const auto countThreads = [] { return ListFolder("/proc/self/task").size(); };
    const auto countFiles = [] { return ListFolder("/proc/self/fd").size(); };

    // The shared pools stay for the life of the process. No raw decoder has had threads yet.
    const Host::Clip& first = OpenClip(path);
    first.GetFrame(first.MakeRequest(0));
    CloseClips();
    // Work still running in the pools could hold files open and spoil the baseline.
    velacore::threads::WaitUntilIdle();
    const std::size_t threads = countThreads();
    const std::size_t files = countFiles();

    for (int open = 0; open < kOpens; ++open)
    {
        const CvPixelFormat format = PrepareRoad(kRoads[open % std::size(kRoads)]);
        const Host::Clip clip(mModule, path);
        const Host::AsyncImporter importer(clip);
        // One open in 25 decodes a frame, 40 in all; the other 960 are closed without having been
        // asked for one.
        if (open % kOpensPerDecode == 0)
            clip.GetFrame(clip.MakeRequest(0, format));
    }
    velacore::threads::WaitUntilIdle();
    EXPECT_EQ(countFiles(), files);

    // The system lists a thread for a moment after it has been joined.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Leaves as soon as the count is back to the baseline; the 20 seconds are spent only if a
    // thread really stays.
    while (countThreads() > threads && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(countThreads(), threads);
}

} // namespace
} // namespace Testing
