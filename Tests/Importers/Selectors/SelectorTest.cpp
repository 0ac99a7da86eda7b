/*
 * Wraps raw selector calls for the tests: it fills in the host's records, calls the importer and
 * checks what holds for every such call.
 */
#include "SelectorTest.h"

namespace Testing {

int SelectorTest::Open(const std::string& inPath, void*& ioInstance) const
{
    const std::u16string path = velacore::UTF8ToUTF16(inPath);
    imFileAccessRec8 access{};
    imOpenClipRec record = {{}, path.c_str(), {}, ioInstance, {}, 1};
    const int result = mModule.Call(39, &access, &record);
    // An open that succeeds leaves 1 as the file reference, one that fails leaves 0.
    EXPECT_EQ(std::uint64_t{access.mFileReference}, result == 0 ? 1u : 0u);
    ioInstance = record.mInstance;
    return result;
}

std::string SelectorTest::GetClipInfo(const Host::Clip& inClip) const
{
    imSourceSettingsBlock block{};
    EXPECT_EQ(Perform(inClip, 1, block), 0);
    return std::string(AsBytes(block.mClipInfo));
}

VireoSDK::ClipRecipe SoundClip(std::uint32_t inChannels, std::map<std::string, std::string> inMetadata)
{
    VireoSDK::ClipRecipe recipe = SmallClip(std::move(inMetadata));
    recipe.mAudioChannels = inChannels;
    return recipe;
}

void TurnGPUOn()
{
    // The variable stays set for the rest of the process.
    setenv("KESTREL_GPU", "1", 1);
}

} // namespace Testing
