/*
 * Checks which LUT ends up on a frame when the record's path, its stored handle, a sidecar or the
 * camera's own metadata name one, and how soon a changed file shows. The LUTs written here map
 * every colour to one constant, so the first pixel of a frame is enough to tell which LUT was
 * applied. A test writes files into the clip's folder, asks for frames through a request made by
 * WithLut, and compares the pixel with a colour or with the ungraded one taken at set-up. Tests
 * about timing or threads also count file opens or hold a gate of mFaults, which they must release
 * before waiting for a result.
 */
#include "DecodeTest.h"

#include "Host/Playback.h"
#include "VireoSDK/Settings.h"

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <future>
#include <sstream>
#include <thread>
#include <tuple>

namespace Testing {
namespace {

/// Pixels as little-endian words.
constexpr std::uint32_t kRed = 0xFFFF0000;
// In memory the bytes run blue, green, red, alpha, so this word is stored as 00 FF 00 FF.
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// The members are initialized in this order for a reason: mUngraded decodes a frame of mClip, so
// the clip has to be open by then. Red and green LUT files exist before any test body runs; other
// files are written by the tests that need them.
class Lut : public DecodeTest
{
protected:
    // Changes only the request's copy of the options, so a clip's own options stay as they are
    // until a test passes them to LoadOptions. The path "SideCarLut" is special: it asks for the
    // LUT that the clip's sidecar or metadata names, and not for a file of that name.
    static FrameRequest WithLut(const Host::Clip& inClip, const std::string& inPath, SdkLutHandle inHandle = 0)
    {
        FrameRequest request = inClip.MakeRequest(0);
        Poke<std::uint8_t>(request.mOptions, Record::kLutEnabled, 1);
        Poke<SdkLutHandle>(request.mOptions, Record::kLutHandle, inHandle);
        PokeText(request.mOptions, Record::kLutPath, Record::kLutPathSize, inPath.c_str());
        return request;
    }

    // Decodes synchronously, so the result reflects the files as they were found during this call
    // or an earlier one.
    static std::uint32_t FirstPixel(const Host::Clip& inClip, const FrameRequest& inRequest)
    {
        return Peek<std::uint32_t>(BytesOf(inClip.GetFrame(inRequest)), 0);
    }

    /// A request for the LUT of the clip's sidecar, which has been red for one frame so far.
    FrameRequest ShowRedThroughSidecar() const
    {
        // The sidecar belongs to clip.vrw by its base name, and the LUT it names is looked up in
        // the same folder. Both files are written before the first request, so the first look
        // already finds them.
        WriteFile(mFolder / "clip.vmd", SidecarNaming("look.cube"));
        WriteFile(mFolder / "look.cube", ConstantLut(1, 0, 0));
        const FrameRequest request = WithLut(mClip, "SideCarLut");
        EXPECT_EQ(FirstPixel(mClip, request), kRed);
        return request;
    }

    const std::string mRed = WriteFile(mFolder / "red.cube", ConstantLut(1, 0, 0));
    const std::string mGreen = WriteFile(mFolder / "green.cube", ConstantLut(0, 1, 0));
    const Host::Clip& mClip = OpenClip();
    // The baseline for each case in which no LUT may be applied.
    const std::uint32_t mUngraded = FirstPixel(mClip, mClip.MakeRequest(0));
};

// A path that cannot be loaded leaves the frame ungraded: the green handle beside it is not used
// as a fallback.
TEST_F(Lut, ThePathHoldsOverTheStoredHandleAndTheFlagOverBoth)
{
    const SdkLutHandle green = VireoSDK::LoadLutFile(mGreen.c_str(), 0);
    EXPECT_EQ(FirstPixel(mClip, WithLut(mClip, mRed, green)), kRed);
    EXPECT_EQ(FirstPixel(mClip, WithLut(mClip, "", green)), kGreen);
    EXPECT_EQ(FirstPixel(mClip, WithLut(mClip, mFolder / "missing.cube", green)), mUngraded);

    // Path and handle are both usable here, so only the cleared flag can be what leaves the frame
    // ungraded.
    FrameRequest off = WithLut(mClip, mRed, green);
    Poke<std::uint8_t>(off.mOptions, Record::kLutEnabled, 0);
    EXPECT_EQ(FirstPixel(mClip, off), mUngraded);
}

TEST_F(Lut, AFileIsFoundOnceItIsThereAndThenNotReadAgain)
{
    // The dollar sign and the space are part of the file name. If the path were expanded on its
    // way, it would name another file and the frame would stay ungraded.
    const std::string path = mFolder / "late $HOME.cube";
    const FrameRequest request = WithLut(mClip, path);
    EXPECT_EQ(FirstPixel(mClip, request), mUngraded);

    WriteFile(path, ConstantLut(0, 0, 1));
    EXPECT_EQ(FirstPixel(mClip, request), kBlue);

    // Blue after the removal can only come from the LUT that was loaded before, as there is no
    // file left to read.
    std::filesystem::remove(path);
    EXPECT_EQ(FirstPixel(mClip, request), kBlue);
}

// Both clips use the same path text in their records, so a LUT remembered by that text alone would
// show up on the wrong clip.
TEST_F(Lut, EachClipGetsThatOfItsOwnSidecarAsItIsNow)
{
    WriteFile(mFolder / "clip.vmd", SidecarNaming("red.cube"));
    WriteFile(mFolder / "other.vmd", SidecarNaming("green.cube"));
    Host::Clip& other = OpenClip(MakeClip(SmallClip(), "other.vrw"));
    EXPECT_EQ(FirstPixel(mClip, WithLut(mClip, "SideCarLut")), kRed);
    EXPECT_EQ(FirstPixel(other, WithLut(other, "SideCarLut")), kGreen);

    // The options are loaded first because the command saves what the clip holds. Afterwards the
    // sidecar of this clip leads to blue.cube and no longer to green.cube.
    other.LoadOptions(WithLut(other, WriteFile(mFolder / "blue.cube", ConstantLut(0, 0, 1))).mOptions);
    other.RunSettingsCommand(imCommandSaveSidecar);
    // Without its sidecar the first clip has to go back to ungraded, neither keeping red nor
    // taking the blue of the other clip.
    std::filesystem::remove(mFolder / "clip.vmd");
    EXPECT_EQ(FirstPixel(mClip, WithLut(mClip, "SideCarLut")), mUngraded);
    EXPECT_EQ(FirstPixel(other, WithLut(other, "SideCarLut")), kBlue);
}

// No sidecar is written here, so "SideCarLut" falls to the lut_file entry in the clip's metadata,
// again relative to the clip's folder.
TEST_F(Lut, TheCamerasLutIsFoundOnceItIsThereAndAReplacedClipHasItsOwn)
{
    const std::string path = MakeClip(SmallClip({{"lut_file", "camera.cube"}}), "camera.vrw");
    const Host::Clip& camera = OpenClip(path);
    EXPECT_EQ(FirstPixel(camera, WithLut(camera, "SideCarLut")), mUngraded);
    WriteFile(mFolder / "camera.cube", ConstantLut(0, 0, 1));
    EXPECT_EQ(FirstPixel(camera, WithLut(camera, "SideCarLut")), kBlue);

    // The new clip takes the same path with other metadata, so anything remembered for that path
    // would still give blue. No reference to an earlier clip is used after this.
    CloseClips();
    MakeClip(SmallClip({{"lut_file", "green.cube"}}), "camera.vrw");
    const Host::Clip& replaced = OpenClip(path);
    EXPECT_EQ(FirstPixel(replaced, WithLut(replaced, "SideCarLut")), kGreen);
}

TEST_F(Lut, ASidecarThatKeepsChangingIsNotReadForEveryFrameAndItsChangesStillShow)
{
    using std::chrono::steady_clock;
    // Far more than the plug-in waits between two looks at a file that keeps changing, and less than it takes to
    // settle.
    static constexpr auto kSoon = std::chrono::milliseconds(2500);
    // Serves only to compute the upper bound in mostLooks: a shorter wait between looks would
    // exceed it in the long run.
    static constexpr auto kFewestBetweenLooks = std::chrono::milliseconds(100);
    // The plug-in reads the sidecar for the LUT's path, and the SDK for its settings.
    constexpr int kReadsInALook = 2;
    constexpr int kFrames = 100;

    const std::string sidecar = WriteFile(mFolder / "clip.vmd", SidecarNaming("look.cube"));
    WriteFile(mFolder / "look.cube", ConstantLut(1, 0, 0));
    const FrameRequest request = WithLut(mClip, "SideCarLut");
    const OpenCount count(sidecar);
    // The bound grows with the time since this lambda was made, so a slow machine does not break
    // it. After 350 ms it allows 2 + 3 = 5 looks, which is 10 opens of the sidecar.
    const auto mostLooks = [start = steady_clock::now()] {
        return 2 + static_cast<int>((steady_clock::now() - start) / kFewestBetweenLooks);
    };
    for (int frame = 0; frame < kFrames; ++frame)
        ASSERT_EQ(FirstPixel(mClip, request), kRed);
    // Reading for every frame would open the sidecar 200 times, which this bound allows only once
    // 9.8 seconds have passed.
    EXPECT_LE(count.Opens(), kReadsInALook * mostLooks());

    // The sidecar stays the same in this loop; only the file that it names changes.
    for (const auto& [red, green, blue, pixel] : {std::tuple(0, 1, 0, kGreen), std::tuple(0, 0, 1, kBlue)})
    {
        WriteFile(mFolder / "look.cube", ConstantLut(red, green, blue));
        const auto written = steady_clock::now();
        // Keeps asking for frames until the new colour shows or kSoon is over. Old pixels are
        // accepted meanwhile, since a look may be put off while a file keeps changing.
        while (FirstPixel(mClip, request) != pixel && steady_clock::now() - written < kSoon)
        {
        }
        // Asks once more, which reports the wrong pixel if time ran out and otherwise shows that
        // the new look stays.
        EXPECT_EQ(FirstPixel(mClip, request), pixel);
    }
    // Counts from the start of the test, so the frames of the polling loops are held to the same
    // bound.
    EXPECT_LE(count.Opens(), kReadsInALook * mostLooks());
}

// The opposite case to a file that keeps changing: here no delay is granted, and the first frame
// after the write must already be green.
TEST_F(Lut, AChangeRightAfterALookAtASettledFileShowsAtOnce)
{
    // Longer than a file takes to settle.
    static constexpr auto kSettled = std::chrono::milliseconds(3300);
    const FrameRequest request = ShowRedThroughSidecar();

    // The files were new at the first look, so the wait lets them grow old enough to count as
    // settled.
    std::this_thread::sleep_for(kSettled);
    EXPECT_EQ(FirstPixel(mClip, request), kRed); // Looks again, as the files had not settled at the first look.
    WriteFile(mFolder / "look.cube", ConstantLut(0, 1, 0));
    EXPECT_EQ(FirstPixel(mClip, request), kGreen);
}

// The first frame is stopped inside its read of the changed file, and the second one starts while
// it stands there. The second must wait for that read, neither answering with red nor reading for
// itself.
TEST_F(Lut, AFrameThatStartsWhileAnotherReadsAChangedLutGetsTheNewOneWithoutReadingItAgain)
{
    // Far longer than a frame takes that need not wait.
    static constexpr auto kMoment = std::chrono::milliseconds(500);
    const FrameRequest request = ShowRedThroughSidecar();

    WriteFile(mFolder / "look.cube", ConstantLut(0, 1, 0));
    // Set-up has read LUTs already, so the test compares with this count and not with zero.
    const int reads = mFaults.Calls("sdk.read-lut");
    mFaults.Hold("sdk.read-lut");
    // Needs std::launch::async: a deferred call would not run before get(), and the wait for the
    // gate below would not see it.
    std::future<std::uint32_t> renewing = std::async(std::launch::async, [&] { return FirstPixel(mClip, request); });
    EXPECT_TRUE(mFaults.WaitForCalls("sdk.read-lut", reads + 1));
    std::future<std::uint32_t> later = std::async(std::launch::async, [&] { return FirstPixel(mClip, request); });
    const bool laterAnswered = later.wait_for(kMoment) == std::future_status::ready;
    // Has to come before both get() calls, which would otherwise wait for threads that the shut
    // gate keeps from finishing.
    mFaults.Release("sdk.read-lut");

    EXPECT_FALSE(laterAnswered) << "it kept to the LUT before";
    EXPECT_EQ(renewing.get(), kGreen);
    EXPECT_EQ(later.get(), kGreen);
    // One read served both frames.
    EXPECT_EQ(mFaults.Calls("sdk.read-lut"), reads + 1);
}

// Frames may change from red to blue once, with no ungraded frame between them and no return to
// red. This is checked both for a file that is swapped whole and for one that is rewritten where
// it lies.
TEST_F(Lut, APlaybackWhileItsSidecarsLutIsReplacedChangesLookOnce)
{
    // A LUT that takes a while to read, so that frames keep coming meanwhile.
    constexpr int kLargeLutEdge = 33;
    constexpr std::uint32_t kLoops = 20;
    constexpr std::size_t kReplacedAfter = 12;
    // All 33 * 33 * 33 = 35937 entries are the same, so the file is long to read and yet gives a
    // single colour.
    const auto largeLut = [](float inRed, float inGreen, float inBlue) {
        std::ostringstream text;
        text << "LUT_3D_SIZE " << kLargeLutEdge << '\n';
        for (int entry = 0; entry < kLargeLutEdge * kLargeLutEdge * kLargeLutEdge; ++entry)
            text << inRed << ' ' << inGreen << ' ' << inBlue << '\n';
        return text.str();
    };
    const std::string look = mFolder / "look.cube";
    const std::string blue = largeLut(0, 0, 1);
    Host::Clip& clip = OpenClip(MakeClip(SmallClip(), "played.vrw"));
    WriteFile(mFolder / "played.vmd", SidecarNaming("look.cube"));
    // Play is given no request, so the LUT must be among the clip's own options.
    clip.LoadOptions(WithLut(clip, "SideCarLut").mOptions);

    for (const bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace ? "written in place" : "renamed");
        // Each pass starts from red again, as the one before left blue in the file.
        WriteFile(look, ConstantLut(1, 0, 0));
        std::vector<std::uint32_t> looks;
        Host::Play(clip, {.mLoops = kLoops}, [&](const HC::VideoFrameRef& inFrame) {
            looks.push_back(Peek<std::uint32_t>(BytesOf(inFrame), 0));
            // Tests for equality, so the file is replaced at the twelfth frame and at no other.
            if (looks.size() != kReplacedAfter)
                return;
            if (inPlace)
                WriteFile(look, blue);
            else
                std::filesystem::rename(WriteFile(mFolder / "new.cube", blue), look);
        });

        // Splits the looks at the first blue one. For red, red, blue, blue it stands at index 2,
        // with 2 reds before it and 2 blues from there on. An ungraded frame or a late red one
        // makes one of the counts fall short.
        const auto firstBlue = std::ranges::find(looks, kBlue);
        EXPECT_NE(firstBlue, looks.end());
        EXPECT_EQ(std::count(looks.begin(), firstBlue, kRed), firstBlue - looks.begin());
        EXPECT_EQ(std::count(firstBlue, looks.end(), kBlue), looks.end() - firstBlue);
    }
}

// The LUT has to be settled when a frame is asked for. If the developed frame looked only once its
// memory is there, it would turn blue while the raw frame, asked for after it, carries red.
TEST_F(Lut, AFrameThatIsAskedForLaterNeverGetsAnOlderLutThoughItsWorkerStartsSooner)
{
    WriteFile(mFolder / "clip.vmd", SidecarNaming("look.cube"));
    WriteFile(mFolder / "look.cube", ConstantLut(1, 0, 0));
    FrameRequest developed = WithLut(mClip, "SideCarLut");
    FrameRequest raw = developed;
    raw.mFormat.mPixelFormat = CvPixelFormat::RawCPU;
    raw.mFrameNumber = 1;
    // The settings start at byte 48 of a raw frame, and the LUT's handle lies 368 bytes into them.
    const auto handleOf = [](const HC::VideoFrameRef& inFrame) {
        return Peek<SdkLutHandle>(BytesOf(inFrame), 48 + 368);
    };
    const SdkLutHandle red = handleOf(mClip.GetFrame(raw));
    // Drops the raw frame decoded just now, so the request below has to decode it again.
    GetFrameCache().Clear();

    // The developed frame waits for its memory; the raw one asks for its LUT before it does.
    const Host::AsyncImporter importer(mClip);
    const int frames = mFaults.Calls("media.frame");
    mFaults.Hold("media.frame");
    EXPECT_EQ(importer.Initiate(developed), 0);
    EXPECT_TRUE(mFaults.WaitForCalls("media.frame", frames + 1));
    // Runs on its own thread, so the test still reaches the Release below if Initiate itself stops
    // at the gate.
    std::future<int> initiated = std::async(std::launch::async, [&] { return importer.Initiate(raw); });
    EXPECT_TRUE(mFaults.WaitForCalls("media.frame", frames + 2));
    // Both frames stand at the gate now, so the swap falls between their being asked for and their
    // decoding.
    std::filesystem::rename(WriteFile(mFolder / "new.cube", ConstantLut(0, 0, 1)), mFolder / "look.cube");
    mFaults.Release("media.frame");

    EXPECT_EQ(initiated.get(), 0);
    EXPECT_EQ(Peek<std::uint32_t>(BytesOf(AwaitFrame(developed)), 0), kRed);
    EXPECT_EQ(handleOf(AwaitFrame(raw)), red);
    // The same request made anew gives blue, so the red frame that was decoded for it is not
    // handed out again.
    EXPECT_EQ(FirstPixel(mClip, developed), kBlue);
}

TEST_F(Lut, EachLutThatCannotBeLoadedIsTracedWithItsReasonOnceForEachChangeOfItsFile)
{
    // Longer than the system takes.
    const std::string tooLong = std::string(PATH_MAX, 'd') + ".cube";
    const std::string missing = mFolder / "looks/missing.cube";
    // Size 2 calls for 2 * 2 * 2 = 8 entries, and the file has none.
    const std::string broken = WriteFile(mFolder / "broken.cube", "LUT_3D_SIZE 2\n");
    const std::string pipe = mFolder / "pipe.cube";
    // Opening a pipe for reading blocks until something opens it for writing. Nothing does so
    // here, so a plain open would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), S_IRWXU), 0);
    const struct
    {
        std::string mPath;
        bool mBySidecar;
        std::string mReason;
    } kCases[] = {
        {missing, true, "no such file or folder"},
        {tooLong, true, "its path is longer than the system takes"},
        {broken, true, "it holds no LUT that can be read"},
        {missing, false, "no such file or folder"},
        {broken, false, "it holds no LUT that can be read"},
        {pipe, false, "not usable as a file"},
        {"/dev/zero", false, "only a .cube file is loaded"},
        {mFolder / "look.txt", false, "only a .cube file is loaded"},
    };

    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.mReason);
        // The index comes from the element's address, which works only because the loop takes test
        // by reference. Case 0 gets clip0.vrw and clip0.vmd, so no case finds the sidecar of
        // another.
        const std::string name = "clip" + std::to_string(&test - kCases);
        const Host::Clip& clip = OpenClip(MakeClip(SmallClip(), name + ".vrw"));
        if (test.mBySidecar)
            WriteFile(mFolder / (name + ".vmd"), SidecarNaming(test.mPath));
        const FrameRequest request = WithLut(clip, test.mBySidecar ? "SideCarLut" : test.mPath);
        const std::string namer = test.mBySidecar ? "sidecar names" : "settings name";
        const std::string trace = "VireoDecodeCoordinator: The LUT that the clip's " + namer + " cannot be loaded (" +
                                  test.mReason + "): " + test.mPath + "\r\n";
        // Three frames may add only one trace to those counted here.
        const int before = mLog.Count(trace);
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(FirstPixel(clip, request), mUngraded);
        EXPECT_EQ(mLog.Count(trace), before + 1);
    }

    const std::string unreadable = WriteFile(mFolder / "clip.vmd", "no document");
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(FirstPixel(mClip, WithLut(mClip, "SideCarLut")), mUngraded);
    EXPECT_EQ(mLog.Count("VireoDecodeCoordinator: The clip's sidecar cannot be read, so no LUT of it is applied: " +
                         unreadable + "\r\n"),
              1);

    // Still unreadable, but changed, so the reason is due again. The total of 2 is this trace and
    // the one from the case above that named the file through the settings; the sidecar's trace
    // has other words.
    WriteFile(broken, "LUT_3D_SIZE 3\n");
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(FirstPixel(mClip, WithLut(mClip, broken)), mUngraded);
    EXPECT_EQ(mLog.Count("settings name cannot be loaded (it holds no LUT that can be read): " + broken), 2);
}

TEST_F(Lut, ARawHeaderCarriesALiveHandle)
{
    // The handle in the record is one that the test never loaded. The header must hold the handle
    // of the path's LUT instead, which its name proves.
    FrameRequest request = WithLut(mClip, mRed, 12345);
    request.mFormat.mPixelFormat = CvPixelFormat::RawCPU;
    const std::string frame = BytesOf(mClip.GetFrame(request));
    EXPECT_STREQ(VireoSDK::GetLutName(Peek<SdkLutHandle>(frame, 48 + 368)), mRed.c_str());
}

} // namespace
} // namespace Testing
