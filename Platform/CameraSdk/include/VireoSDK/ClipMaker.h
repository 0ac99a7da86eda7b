#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace VireoSDK {

/// A clip of the test scene.
struct ClipRecipe
{
    std::uint32_t mWidth = 2048;
    std::uint32_t mHeight = 1080;
    std::uint32_t mFrames = 24;
    std::uint32_t mRateNumerator = 24000;
    std::uint32_t mRateDenominator = 1001;
    std::uint32_t mTracks = 1;
    std::uint32_t mAudioChannels = 0;
    /// Laid over the default items. An empty value leaves the item out.
    std::map<std::string, std::string> mMetadata = {};
};

/// Writes the clip, the same bytes for the same recipe and extension. Needs no SdkInitialize.
/// Throws a std::runtime_error with the reason for a recipe out of range or a file that cannot be written.
void MakeClip(const std::string& inPath, const ClipRecipe& inRecipe);

/// Points of the test scene, from (0, 0) at the top left to (1, 1).
struct ScenePoint
{
    float mX;
    float mY;
};

/// The middle of the patch that is neutral under another white balance than the as-shot one.
ScenePoint GetNeutralPatchCenter();

} // namespace VireoSDK
