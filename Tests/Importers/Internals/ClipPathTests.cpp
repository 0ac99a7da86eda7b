// What a clip knows of its path, and the sidecar that goes with it. The host reaches no sidecar of a clip without
// a path: an instance has only loaded clips to save, and those have one.

#include "SidecarSettings.h"

#include "Host/Module.h"
#include "Support/Files.h"
#include "Support/PluginTest.h"

#include <gmock/gmock.h>

namespace Kestrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// As a host sets up what the importer uses.
class ClipPath : public testing::Test
{
protected:
    ClipPath() { SdkInitialize("", kSdkOptionsNone); }

private:
    const Host::XercesScope mXerces;
};

TEST_F(ClipPath, IsTheOneThatTheClipWasLoadedFrom)
{
    const Testing::TemporaryFolder folder;
    const std::string path = folder / "clip.vrw";
    VireoSDK::MakeClip(path, Testing::SmallClip());

    EXPECT_EQ(GetClipPath(MakeThreadSafeClip()), "");
    const ClipPtr clip = LoadThreadSafeClip(path);
    EXPECT_EQ(clip->GetStatus(), VireoSDK::kStatusOK);
    EXPECT_EQ(GetClipPath(clip), path);
    EXPECT_EQ(GetClipPath(nullptr), "");
}

TEST_F(ClipPath, AClipWithoutOneHasNoSidecarInTheWorkingFolder)
{
    const Testing::TemporaryFolder workingFolder;
    const std::string unreadable = "<vmd><looks2>";
    Testing::WriteFile(workingFolder / ".vmd", unreadable);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(workingFolder.Path());

    const ClipPtr unloaded = MakeThreadSafeClip();
    const ClipPtr loadedFromNothing = LoadThreadSafeClip("");
    for (const ClipPtr& clip : {unloaded, loadedFromNothing})
    {
        const std::optional<velacore::UTF16String> failure = SaveToSidecar(clip, ImportOptions{});
        EXPECT_THAT(velacore::UTF16ToUTF8(failure.value_or(u"saved")), HasSubstr("could not be written"))
            << "and it had no sidecar to read";
    }

    std::filesystem::current_path(before);
    EXPECT_THAT(Testing::ListFolder(workingFolder.Path()), ElementsAre(".vmd"));
    EXPECT_EQ(Testing::ReadFile(workingFolder / ".vmd"), unreadable);
}

} // namespace
} // namespace Kestrel
