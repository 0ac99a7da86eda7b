#include "LutHandleCache.h"

#include "ClipFiles.h"
#include "ClipSettings.h"
#include "DecodeRoads.h"
#include "SettingsConversion.h"
#include "velacore/Immortal.h"
#include "velacore/Strings.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace Kestrel {
namespace {

using velacore::utility::ImmutableString;

class LutHandleCache
{
public:
    SdkLutHandle Find(const ImmutableString& inPath)
    {
        const std::lock_guard lock(mMutex);
        const auto entry = mHandles.find(inPath);
        return entry != mHandles.end() ? entry->second : 0;
    }

    /// Of two threads that loaded the same path, the first one's handle stays.
    void Add(const ImmutableString& inPath, SdkLutHandle inHandle)
    {
        const std::lock_guard lock(mMutex);
        mHandles.try_emplace(inPath, inHandle);
    }

    /// True only the first time for the clip.
    bool IsFirstLookAtSidecarOf(std::string_view inClipPath)
    {
        const std::lock_guard lock(mMutex);
        return mClipsLookedAt.emplace(inClipPath).second;
    }

private:
    std::mutex mMutex;
    std::unordered_map<ImmutableString, SdkLutHandle> mHandles;
    std::unordered_set<std::string> mClipsLookedAt;
};

/// Reads the sidecar for the LUT's path, which the SDK does not tell, but only once for a clip: not for each frame.
void ReportSidecarLutThatCannotBeLoaded(LutHandleCache& ioCache, const ClipPtr& inClip)
{
    const std::string_view clipPath = GetClipPath(inClip);
    if (clipPath.empty() || !ioCache.IsFirstLookAtSidecarOf(clipPath))
        return;
    const velacore::UTF16String lutPath = FindSidecarLutPath(ListClipFiles(inClip, velacore::UTF8ToUTF16(clipPath)));
    if (!lutPath.empty())
        VELA_TRACE(kTraceCoordinator, 1,
                   "The LUT that the clip's sidecar names cannot be loaded: " << velacore::UTF16ToUTF8(lutPath));
}

} // namespace

void ResolveLutHandle(const ClipPtr& inClip, const ImportOptions& inOptions, SdkImageProcessingSettings& ioSettings)
{
    const ImmutableString path(inOptions.mLutPath.GetPath());
    if (!ioSettings.mLutEnabled || path.empty())
        return;

    LutHandleCache& cache = velacore::Immortal<LutHandleCache>();
    ioSettings.mLutHandle = cache.Find(path);
    if (ioSettings.mLutHandle != 0)
        return;

    // The sidecar's LUT differs from clip to clip and changes with a save, and a missing file may yet appear.
    ioSettings.mLutHandle = LoadLutForPath(*inClip, path);
    const bool isSidecars = path == KestrelClient::kSidecarLutPath;
    if (ioSettings.mLutHandle != 0 && !isSidecars)
        cache.Add(path, ioSettings.mLutHandle);
    if (ioSettings.mLutHandle == 0 && isSidecars)
        ReportSidecarLutThatCannotBeLoaded(cache, inClip);
}

SdkImageProcessingSettings MakeDecodeSettings(const ClipPtr& inClip, const ImportOptions& inOptions)
{
    SdkImageProcessingSettings settings = SDKSettingsFromImportOptions(inOptions.mImageSettings);
    ResolveLutHandle(inClip, inOptions, settings);
    return settings;
}

} // namespace Kestrel
