#include "LutHandleCache.h"

#include "ClipFiles.h"
#include "ClipSettings.h"
#include "DecodeRoads.h"
#include "SettingsConversion.h"
#include "velacore/FileUtils.h"
#include "velacore/Immortal.h"
#include "velacore/Strings.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>

namespace Kestrel {
namespace {

using velacore::UTF16String;
using velacore::utility::ImmutableString;
using velacore::utility::FileUtils::FileStamp;
using velacore::utility::FileUtils::GetSettledFileStamp;

/// Where the camera names its LUT, as a sidecar would.
constexpr char kCameraLutItem[] = "lut_file";

/// A file's state, and what loading it came to then.
struct LoadedFile
{
    UTF16String mPath;
    std::optional<FileStamp> mStamp;

    /// Unsettled stamps never match, so a file that has only just changed is looked at again.
    bool IsUnchanged() const { return mPath.empty() || (mStamp && GetSettledFileStamp(mPath) == mStamp); }
};

/// The LUT of a clip's sidecar, as the sidecar and the file it named were when it was loaded.
struct SidecarLut
{
    LoadedFile mSidecar;
    LoadedFile mLut;
    SdkLutHandle mHandle = 0;
};

/// By the clip itself, not its path: a clip replaced at the path may name another LUT.
using SidecarLuts = std::map<std::weak_ptr<R3DSDK::Clip>, SidecarLut, std::owner_less<>>;

class LutHandleCache
{
public:
    /// The handle of a path that was loaded before, while it still names that LUT; none when it failed and the file
    /// has since changed.
    std::optional<SdkLutHandle> Find(const ImmutableString& inPath)
    {
        std::optional<LoadedFile> failed;
        SdkLutHandle handle = 0;
        {
            const std::lock_guard lock(mMutex);
            if (const auto entry = mHandles.find(inPath); entry != mHandles.end())
                handle = entry->second;
            else if (const auto failure = mFailures.find(inPath); failure != mFailures.end())
                failed = failure->second;
            else
                return std::nullopt;
        }
        if (handle == 0)
            return failed->IsUnchanged() ? std::optional<SdkLutHandle>(0) : std::nullopt;
        // Asked with the mutex released. The SDK lets a path's version go only once others have loaded the file with
        // new content several times; the path is then loaded again, as it is now.
        if (LutName::Of(handle))
            return handle;
        Forget(inPath, handle);
        return std::nullopt;
    }

    /// Of two threads that loaded the same path, the first one's handle stays.
    void Add(const ImmutableString& inPath, SdkLutHandle inHandle, LoadedFile inFile)
    {
        const std::lock_guard lock(mMutex);
        if (inHandle != 0)
        {
            mHandles.try_emplace(inPath, inHandle);
            mFailures.erase(inPath);
        }
        else if (!mHandles.contains(inPath))
        {
            mFailures.insert_or_assign(inPath, std::move(inFile));
        }
    }

    std::optional<SidecarLut> FindSidecarLut(const ClipPtr& inClip)
    {
        const std::lock_guard lock(mMutex);
        const auto entry = mSidecarLuts.find(inClip);
        return entry != mSidecarLuts.end() ? std::optional(entry->second) : std::nullopt;
    }

    /// Forgets the clips that have gone.
    void KeepSidecarLut(const ClipPtr& inClip, SidecarLut inLut)
    {
        const std::lock_guard lock(mMutex);
        std::erase_if(mSidecarLuts, [](const auto& inEntry) { return inEntry.first.expired(); });
        mSidecarLuts.insert_or_assign(inClip, std::move(inLut));
    }

private:
    void Forget(const ImmutableString& inPath, SdkLutHandle inHandle)
    {
        const std::lock_guard lock(mMutex);
        if (const auto entry = mHandles.find(inPath); entry != mHandles.end() && entry->second == inHandle)
            mHandles.erase(entry);
    }

    std::mutex mMutex;
    std::unordered_map<ImmutableString, SdkLutHandle> mHandles;
    std::unordered_map<ImmutableString, LoadedFile> mFailures;
    SidecarLuts mSidecarLuts;
};

/// The stamps come first: a file that changes while it is loaded is then looked at again next time.
LoadedFile StampFile(UTF16String inPath)
{
    std::optional<FileStamp> stamp = inPath.empty() ? std::nullopt : GetSettledFileStamp(inPath);
    return {std::move(inPath), std::move(stamp)};
}

/// The file of the LUT that the camera recorded, which the clip's settings carry when its sidecar names none.
UTF16String GetCameraLutFile(const R3DSDK::Clip& inClip, std::string_view inClipPath)
{
    const std::string name = inClip.GetMetadataString(kCameraLutItem);
    if (name.empty())
        return {};
    return velacore::UTF8ToUTF16((std::filesystem::path(inClipPath).parent_path() / name).native());
}

/// Looks at the sidecar and its LUT again only when either has changed, so that a frame costs a look at each.
SdkLutHandle ResolveSidecarLut(LutHandleCache& ioCache, const ClipPtr& inClip)
{
    const std::string clipPath(GetClipPath(inClip));
    if (clipPath.empty())
        return LoadLutForPath(*inClip, KestrelClient::kSidecarLutPath);

    const std::optional<SidecarLut> known = ioCache.FindSidecarLut(inClip);
    if (known && known->mSidecar.IsUnchanged() && known->mLut.IsUnchanged())
        return known->mHandle;

    SidecarLut renewed;
    renewed.mSidecar = StampFile(GetSidecarPath(clipPath));
    const UTF16String named = GetLutPathOfSidecar(renewed.mSidecar.mPath);
    renewed.mLut = StampFile(named.empty() ? GetCameraLutFile(*inClip, clipPath) : named);
    renewed.mHandle = LoadLutForPath(*inClip, KestrelClient::kSidecarLutPath);

    const bool wasAlreadyMissing = known && known->mHandle == 0 && known->mLut.mPath == named;
    if (renewed.mHandle == 0 && !named.empty() && !wasAlreadyMissing)
        VELA_TRACE(kTraceCoordinator, 1,
                   "The LUT that the clip's sidecar names cannot be loaded: " << velacore::UTF16ToUTF8(named));
    ioCache.KeepSidecarLut(inClip, renewed);
    return renewed.mHandle;
}

SdkLutHandle ResolveLutPath(LutHandleCache& ioCache, const R3DSDK::Clip& inClip, const ImmutableString& inPath)
{
    if (const std::optional<SdkLutHandle> known = ioCache.Find(inPath))
        return *known;
    LoadedFile file = StampFile(velacore::UTF8ToUTF16(inPath));
    const SdkLutHandle handle = LoadLutForPath(inClip, inPath);
    ioCache.Add(inPath, handle, std::move(file));
    return handle;
}

} // namespace

void ResolveLutHandle(const ClipPtr& inClip, const ImportOptions& inOptions, SdkImageProcessingSettings& ioSettings)
{
    const ImmutableString path(inOptions.mLutPath.GetPath());
    if (!ioSettings.mLutEnabled || path.empty())
        return;

    // The sidecar's LUT differs from clip to clip and changes with a save, and a missing file may yet appear.
    LutHandleCache& cache = velacore::Immortal<LutHandleCache>();
    ioSettings.mLutHandle = path == KestrelClient::kSidecarLutPath ? ResolveSidecarLut(cache, inClip)
                                                                   : ResolveLutPath(cache, *inClip, path);
}

SdkImageProcessingSettings MakeDecodeSettings(const ClipPtr& inClip, const ImportOptions& inOptions)
{
    SdkImageProcessingSettings settings = SDKSettingsFromImportOptions(inOptions.mImageSettings);
    ResolveLutHandle(inClip, inOptions, settings);
    return settings;
}

} // namespace Kestrel
