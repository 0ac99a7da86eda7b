// What the importer does once in a process: starting the SDK and acquiring the host's suites.

#include "SelectorTest.h"

#include "Host/Suites.h"

#include <future>

namespace Testing {
namespace {

// Selector 1 shuts down one use of the SDK. The tests count the calls at named fault sites to see
// how often the SDK or a suite was really asked.
class Startup : public SelectorTest
{
protected:
    // Opens the clip and closes it again at once, and gives 0 or the code of the failure.
    int TryToOpen()
    {
        return ResultOf([&] { const Host::Clip clip(mModule, mPath); });
    }

    const std::string mPath = MakeClip();
};

TEST_F(Startup, ClipsOpenedAtOnceShareOneInitialisation)
{
    // Holding the first initialisation keeps it unfinished while the other threads arrive, so that
    // the opens overlap.
    mFaults.Hold("sdk.initialize");
    std::vector<std::future<int>> opens;
    for (int i = 0; i < 4; ++i)
        opens.push_back(std::async(std::launch::async, [&] { return TryToOpen(); }));
    EXPECT_TRUE(mFaults.WaitForCalls("sdk.initialize", 1));
    mFaults.Release("sdk.initialize");

    for (auto& open : opens)
        EXPECT_EQ(open.get(), 0);
    EXPECT_EQ(mFaults.Calls("sdk.initialize"), 1);
    EXPECT_EQ(mLog.Count("VireoInitializer: Vireo SDK Version: "), 1);
}

TEST_F(Startup, TheSdkIsFinalisedWithItsLastUseAndNeverStartedAgain)
{
    // The open takes one use and the size query a second, so the first shutdown finalises nothing
    // and the second one does.
    imGetInstancePrefsRec sizeQuery = {OpenClip(mPath).GetInstance(), nullptr, 0, 0};
    EXPECT_EQ(Call(72, &sizeQuery), 0);
    CloseClips();

    EXPECT_EQ(mModule.Call(1), 0);
    EXPECT_EQ(mFaults.Calls("sdk.finalize"), 0);
    EXPECT_EQ(mModule.Call(1), 0);
    EXPECT_EQ(mFaults.Calls("sdk.finalize"), 1);

    EXPECT_NE(TryToOpen(), 0);
    EXPECT_EQ(mFaults.Calls("sdk.initialize"), 1);
}

TEST_F(Startup, AnOpenThatFailsStillTakesAUse)
{
    // Neither open gets a clip, yet two shutdowns are needed before the SDK is finalised.
    imOpenClipRec withoutPath{};
    EXPECT_EQ(Call(39, &withoutPath), 5);
    void* slot = nullptr;
    EXPECT_EQ(Open(mFolder / "missing.vrw", slot), 2);

    EXPECT_EQ(mModule.Call(1), 0);
    EXPECT_EQ(mFaults.Calls("sdk.finalize"), 0);
    EXPECT_EQ(mModule.Call(1), 0);
    EXPECT_EQ(mFaults.Calls("sdk.finalize"), 1);
}

TEST_F(Startup, ShutdownBeforeAnyOpenFinalisesNothing)
{
    EXPECT_EQ(mModule.Call(1), 0);
    EXPECT_EQ(mFaults.Calls("sdk.finalize"), 0);
}

TEST_F(Startup, AFailedInitialisationIsKept)
{
    mFaults.Fail("sdk.initialize");
    EXPECT_EQ(TryToOpen(), 5);
    mFaults.Release("sdk.initialize");
    EXPECT_EQ(TryToOpen(), 5);

    // Selector 37 gives an instance without opening a clip, so the size query is the third to meet
    // the kept failure. Each of the three logs it, but the time is logged once, for the one
    // attempt.
    imStreamInfoRec instance{};
    Call(37, &instance);
    imGetInstancePrefsRec sizeQuery = {instance.mInstance, nullptr, 0, 0};
    EXPECT_EQ(Call(72, &sizeQuery), 5);
    Call(9, instance.mInstance);

    EXPECT_EQ(mFaults.Calls("sdk.initialize"), 1);
    EXPECT_EQ(mLog.Count("Kestrel: Vireo SDK Initialization failed: 7\r\n"), 3);
    EXPECT_EQ(mLog.Count("\nVireo Init time: "), 1);
}

TEST_F(Startup, AnInitialisationThatThrowsIsTriedAgain)
{
    // Unlike a failure code, an exception is not kept, and the next open starts the SDK after all.
    mFaults.Throw("sdk.initialize", std::make_exception_ptr(std::bad_alloc()));
    EXPECT_EQ(TryToOpen(), 4);
    mFaults.Release("sdk.initialize");
    EXPECT_EQ(TryToOpen(), 0);
}

TEST_F(Startup, ASuiteIsAskedForOnceAndFromTheFirstBasicSuite)
{
    // Static, so that the lambda below can return its address without a capture. It refuses every
    // suite, so the opens would fail if the importer turned to this second host.
    static constexpr BasicSuite kEmptyHanded = {[](const char*, std::int32_t, const void**) { return -1; }, nullptr};
    const UtilityFuncs utilities = {{}, [] { return &kEmptyHanded; }};
    const imSuitesRec suites = {1, nullptr, {}, &utilities};
    imStdParms otherHost = {{}, &suites};
    imInitRec init{};
    EXPECT_EQ(Host::LoadImportEntry()(0, &otherHost, &init, nullptr), 400);

    EXPECT_EQ(TryToOpen(), 0);
    EXPECT_EQ(TryToOpen(), 0);
    EXPECT_EQ(mFaults.Calls("host.suite:Corvid Time Suite"), 1);
}

TEST_F(Startup, ARefusedSuiteStaysRefused)
{
    const std::string site = "host.suite:Corvid Time Suite";
    mFaults.Fail(site);
    EXPECT_EQ(TryToOpen(), 5);
    mFaults.Release(site);
    // The site would now give the suite, but the importer keeps the refusal and does not ask
    // again.
    EXPECT_EQ(TryToOpen(), 5);
    EXPECT_EQ(mFaults.Calls(site), 1);
}

TEST_F(Startup, NoFilesAreListedWithoutTheStringSuite)
{
    mFaults.Fail("host.suite:Tessera StringSuite");
    const Host::Clip& clip = OpenClip(mPath);
    EXPECT_NE(ResultOf([&] { clip.ListFiles(); }), 0);
    // The second call must not take the remembered refusal for a suite.
    EXPECT_NE(ResultOf([&] { clip.ListFiles(); }), 0);
}

// Uses no fixture, because the first open has to come before the importer is initialised.
TEST(BeforeInit, NoClipOpens)
{
    const Host::XercesScope xerces;
    const TemporaryFolder folder;
    VireoSDK::MakeClip(folder / "clip.vrw", SmallClip());
    const std::u16string path = velacore::UTF8ToUTF16(folder / "clip.vrw");
    imFileAccessRec8 access{};
    imOpenClipRec record{};
    // The record keeps only a pointer, so path has to outlive the call.
    record.mPath = path.c_str();
    EXPECT_EQ(Host::LoadImportEntry()(39, Host::GetStdParms(), &access, &record), 5);

    const Host::Module module;
    EXPECT_NO_THROW(Host::Clip(module, folder / "clip.vrw")) << "a suite that nobody could be asked for is not refused";
}

} // namespace
} // namespace Testing
