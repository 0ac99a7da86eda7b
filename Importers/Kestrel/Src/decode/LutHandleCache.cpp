#include "LutHandleCache.h"

#include "ClipSettings.h"
#include "SettingsConversion.h"
#include "velacore/Immortal.h"
#include "velacore/Strings.h"

#include <mutex>
#include <unordered_map>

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

private:
    std::mutex mMutex;
    std::unordered_map<ImmutableString, SdkLutHandle> mHandles;
};

} // namespace

void ResolveLutHandle(const R3DSDK::Clip& inClip, const ImportOptions& inOptions,
                      SdkImageProcessingSettings& ioSettings)
{
    const ImmutableString path(inOptions.mLutPath.GetPath());
    if (!ioSettings.mLutEnabled || path.empty())
        return;

    LutHandleCache& cache = velacore::Immortal<LutHandleCache>();
    ioSettings.mLutHandle = cache.Find(path);
    if (ioSettings.mLutHandle != 0)
        return;

    // The sidecar's LUT differs from clip to clip and changes with a save, and a missing file may yet appear.
    ioSettings.mLutHandle = LoadLutForPath(inClip, path);
    if (ioSettings.mLutHandle != 0 && path != KestrelClient::kSidecarLutPath)
        cache.Add(path, ioSettings.mLutHandle);
}

SdkImageProcessingSettings MakeDecodeSettings(const R3DSDK::Clip& inClip, const ImportOptions& inOptions)
{
    SdkImageProcessingSettings settings = SDKSettingsFromImportOptions(inOptions.mImageSettings);
    ResolveLutHandle(inClip, inOptions, settings);
    return settings;
}

} // namespace Kestrel
