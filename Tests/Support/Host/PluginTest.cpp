/*
 * Drives the importer as a host does. The tests of a process share one loaded module, while each
 * test gets its own folder, clips and environment settings. TearDown closes the clips before it
 * waits for the workers and counts blocks, since the counts mean something only once both are
 * done.
 */
#include "Support/PluginTest.h"

#include "Media/Quorra.h"
#include "velacore/Immortal.h"
#include "velacore/Threads.h"

#include <thread>

namespace Testing {
namespace {

// Members are constructed in the order of declaration, so the Xerces scope exists before the
// module loads.
struct LoadedModule
{
    Host::XercesScope mXerces;
    Host::Module mModule;
};

/// An aborted job may still be on one of the SDK's own threads, which no executor knows of. Only its frame tells.
void WaitUntilFramesAreGone()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Each pass clears the cache again, as a late job may have put its frame there since. When the
    // time runs out this returns without an error, and the counts in TearDown report what is left.
    do
    {
        std::this_thread::yield();
        velacore::threads::WaitUntilIdle();
        Host::GetFrameCache().Clear();
    } while (QR_CountBlocksInUse() > 0 && std::chrono::steady_clock::now() < deadline);
    velacore::threads::WaitUntilIdle();
}

} // namespace

VireoSDK::ClipRecipe SmallClip(std::map<std::string, std::string> inMetadata)
{
    return {.mWidth = 128, .mHeight = 64, .mFrames = 3, .mMetadata = std::move(inMetadata)};
}

VireoSDK::ClipRecipe SmallHdrClip()
{
    VireoSDK::ClipRecipe recipe = SmallClip();
    recipe.mTracks = 2;
    return recipe;
}

PluginTest::PluginTest() : mModule(velacore::Immortal<LoadedModule>().mModule)
{
    setenv("XDG_DATA_HOME", (mFolder / "data").c_str(), 1);
    // PrepareRoad may have set this in an earlier test of the same process.
    unsetenv("KESTREL_GPU");
}

void PluginTest::TearDown()
{
    CloseClips();
    WaitUntilFramesAreGone();
    EXPECT_EQ(Host::CountLiveBlocks(), 0u) << "host blocks have leaked";
    EXPECT_EQ(QR_CountBlocksInUse(), 0u) << "frames or transient blocks have leaked";
}

std::string PluginTest::MakeClip(const VireoSDK::ClipRecipe& inRecipe, std::string_view inName) const
{
    const std::filesystem::path path = mFolder / inName;
    std::filesystem::create_directories(path.parent_path());
    VireoSDK::MakeClip(path, inRecipe);
    return path;
}

Host::Clip& PluginTest::OpenClip(const std::string& inPath, std::string_view inStoredOptions)
{
    // A list keeps the returned reference valid while further clips are opened.
    return mClips.emplace_back(mModule, inPath, inStoredOptions);
}

int PluginTest::Call(int inSelector, void* ioRecord) const
{
    imFileAccessRec8 access{};
    return mModule.Call(inSelector, &access, ioRecord);
}

int PluginTest::Perform(const Host::Clip& inClip, std::uint32_t inCommand, imSourceSettingsBlock& ioBlock) const
{
    ioBlock.mCommand = inCommand;
    imSourceSettingsCommandRec record = {&ioBlock, {}, inClip.GetInstance()};
    return Call(66, &record);
}

int ResultOf(const std::function<void()>& inCall)
{
    // Exceptions of other types pass through to the test.
    try
    {
        inCall();
        return imDone;
    }
    catch (const Host::SelectorError& error)
    {
        return error.GetResult();
    }
}

} // namespace Testing
