#pragma once

#include "Host/Clip.h"
#include "Support/Files.h"
#include "VireoSDK/ClipMaker.h"

#include <gtest/gtest.h>

#include <list>

namespace Testing {

/// 128x64, three frames at 24000/1001, one track, no audio; with these metadata items over the default ones.
VireoSDK::ClipRecipe SmallClip(std::map<std::string, std::string> inMetadata = {});
/// The same with two tracks.
VireoSDK::ClipRecipe SmallHdrClip();

/// For tests that reach the importer as a host does. XDG_DATA_HOME points into the temporary folder.
///
/// The module is loaded once and not shut down, because the SDK cannot start again; a test of what the importer does
/// only once (starting the SDK, acquiring a suite) relies on CTest for a process of its own.
class PluginTest : public testing::Test
{
protected:
    PluginTest();

    /// Closes the clips, waits for the workers, and fails the test if a host block or frame memory is left.
    void TearDown() override;

    /// Writes a clip into the temporary folder; the name may have folders. Answers its path.
    std::string MakeClip(const VireoSDK::ClipRecipe& inRecipe = SmallClip(),
                         std::string_view inName = "clip.vrw") const;

    /// The clip stays open until CloseClips.
    Host::Clip& OpenClip(const std::string& inPath, std::string_view inStoredOptions = {});
    Host::Clip& OpenClip(const VireoSDK::ClipRecipe& inRecipe = SmallClip()) { return OpenClip(MakeClip(inRecipe)); }
    void CloseClips() { mClips.clear(); }

    /// For the selectors whose param1 is the file-access record.
    int Call(int inSelector, void* ioRecord) const;
    /// Selector 66.
    int Perform(const Host::Clip& inClip, std::uint32_t inCommand, imSourceSettingsBlock& ioBlock) const;

    const Host::Module& mModule;
    const TemporaryFolder mFolder;

private:
    std::list<Host::Clip> mClips;
};

/// The importer's answer to what a Host::Clip is asked in the call: 0 unless that throws a SelectorError.
int ResultOf(const std::function<void()>& inCall);

} // namespace Testing
