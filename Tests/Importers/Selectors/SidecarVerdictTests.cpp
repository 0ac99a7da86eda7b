/*
 * Writes sidecars at and beyond each limit and checks that the SDK and the importer accept or
 * refuse the same ones, taking a LUT that is found as the sign of a sidecar that was read.
 */
#include "SelectorTest.h"

#include "VireoSDK/Clip.h"

namespace Testing {
namespace {

class SidecarVerdict : public SelectorTest
{
protected:
    /// Whether the SDK, reading the clip's default settings, finds the LUT.
    bool SdkFindsTheLut(const std::string& inClipPath) const
    {
        SdkImageProcessingSettings settings;
        VireoSDK::Clip(inClipPath.c_str()).GetDefaultSettings(settings);
        return settings.mLutHandle != 0;
    }
};

TEST_F(SidecarVerdict, TheSdkAndThePlugInReadEachSidecarAlike)
{
    const std::string path = MakeClip();
    WriteFile(mFolder / "a.cube", ConstantLut(1, 0, 0));
    for (const auto& [name, text, isRead] : SidecarsAtAndBeyondEachLimit(mFolder.Path(), "a.cube"))
    {
        SCOPED_TRACE(name);
        WriteFile(GetSidecarPath(), text);
        const std::vector<std::string> files = OpenClip(path).ListFiles();
        // The three are the clip, its sidecar and, last, the LUT.
        const bool listsTheLut = files.size() == 3 && files.back().ends_with("/a.cube");
        EXPECT_EQ(listsTheLut, isRead);
        EXPECT_EQ(SdkFindsTheLut(path), isRead);
        CloseClips();
    }
}

} // namespace
} // namespace Testing
