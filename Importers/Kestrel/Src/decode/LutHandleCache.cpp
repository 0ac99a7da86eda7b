#include "LutHandleCache.h"

#include "ClipFiles.h"
#include "ClipSettings.h"
#include "DecodeRoads.h"
#include "Kiln/Paths.h"
#include "SettingsConversion.h"
#include "UnloadableLut.h"
#include "velacore/FileUtils.h"
#include "velacore/Immortal.h"
#include "velacore/Strings.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace Kestrel {
namespace {

using Clock = std::chrono::steady_clock;
using velacore::UTF16String;
using velacore::UTF16ToUTF8;
using velacore::utility::ImmutableString;
using velacore::utility::FileUtils::FileStamp;
using velacore::utility::FileUtils::GetFileStamp;

/// How long a file that keeps changing goes without a look. Far shorter than it takes to settle, so that a change
/// still shows within a second.
constexpr Clock::duration kLookAgainAfter = std::chrono::milliseconds(250);

/// Where the camera names its LUT, as a sidecar would.
constexpr char kCameraLutItem[] = "lut_file";

/// A file's state, and what loading it came to then.
struct LoadedFile
{
    UTF16String mPath; ///< Empty for none.
    std::optional<FileStamp> mStamp;
    bool mHadSettled = false;
    bool mKeepsChanging = false; ///< It had not settled at the look before either.
    Clock::time_point mLookedAt;

    /// A stamp that has not settled may stand for more than one state of the file, so such a file is looked at again
    /// after a while even when it shows no change. One that keeps changing is looked at no sooner.
    bool IsUnchanged() const
    {
        if (mPath.empty())
            return true;
        const bool isRecent = Clock::now() - mLookedAt < kLookAgainAfter;
        if (mKeepsChanging && isRecent)
            return true;
        return GetFileStamp(mPath) == mStamp && (mHadSettled || isRecent);
    }
};

/// The LUT of a clip's sidecar, as the sidecar and the file it named were when it was loaded.
struct SidecarLut
{
    LoadedFile mSidecar;
    LoadedFile mLut;
    UTF16String mNamed; ///< The LUT that the sidecar names, also by a path that is refused; empty for none.
    SdkLutHandle mHandle = 0;

    bool IsUpToDate() const { return mSidecar.IsUnchanged() && mLut.IsUnchanged(); }
};

/// What a clip's frames know of its sidecar's LUT.
struct ClipSidecarLut
{
    std::optional<SidecarLut> mAnswer; ///< None before the first look.
    bool mIsBeingRenewed = false;      ///< A frame is looking at the files again; the others wait for its answer.
};

/// By the clip itself, not its path: a clip replaced at the path may name another LUT.
using SidecarLuts = std::map<std::weak_ptr<const VireoSDK::Clip>, ClipSidecarLut, std::owner_less<>>;

/// What a path came to before.
struct KnownPath
{
    std::optional<SdkLutHandle> mHandle; ///< None when it is to be loaded (again).
    std::optional<LoadedFile> mFailure;  ///< The file when it last failed.
};

class LutHandleCache
{
public:
    /// The handle of a path that was loaded before, while it still names that LUT; 0 when it failed and the file has
    /// not changed since.
    KnownPath Find(const ImmutableString& inPath)
    {
        SdkLutHandle handle = 0;
        KnownPath known;
        {
            const std::lock_guard lock(mMutex);
            if (const auto entry = mHandles.find(inPath); entry != mHandles.end())
                handle = entry->second;
            else if (const auto failure = mFailures.find(inPath); failure != mFailures.end())
                known.mFailure = failure->second;
            else
                return known;
        }
        if (handle == 0)
        {
            if (known.mFailure->IsUnchanged())
                known.mHandle = 0;
            return known;
        }
        // Asked with the mutex released. The SDK lets a path's version go only once others have loaded the file with
        // new content several times; the path is then loaded again, as it is now.
        if (LutName::Of(handle))
            known.mHandle = handle;
        else
            Forget(inPath, handle);
        return known;
    }

    /// Of two threads that loaded the same path, the first one's handle stays. True for a failure that is new: the
    /// file had not failed as it is now.
    bool Add(const ImmutableString& inPath, SdkLutHandle inHandle, LoadedFile inFile)
    {
        const std::lock_guard lock(mMutex);
        if (inHandle != 0)
        {
            mHandles.try_emplace(inPath, inHandle);
            mFailures.erase(inPath);
            return false;
        }
        if (mHandles.contains(inPath))
            return false;
        const auto before = mFailures.find(inPath);
        const bool isNew = before == mFailures.end() || before->second.mStamp != inFile.mStamp;
        mFailures.insert_or_assign(inPath, std::move(inFile));
        return isNew;
    }

    std::optional<SidecarLut> FindSidecarLut(const ClipPtr& inClip)
    {
        const std::lock_guard lock(mMutex);
        const auto entry = mSidecarLuts.find(inClip);
        return entry != mSidecarLuts.end() ? entry->second.mAnswer : std::nullopt;
    }

    /// False when another frame is renewing the clip's answer already. Forgets the clips that have gone.
    bool ClaimRenewal(const ClipPtr& inClip)
    {
        const std::lock_guard lock(mMutex);
        std::erase_if(mSidecarLuts, [](const auto& inEntry) { return inEntry.first.expired(); });
        return !std::exchange(mSidecarLuts[inClip].mIsBeingRenewed, true);
    }

    /// The answer of the renewal under way, once it is kept; none when it was given up and there was none before.
    std::optional<SidecarLut> AwaitRenewal(const ClipPtr& inClip)
    {
        std::unique_lock lock(mMutex);
        const auto entry = mSidecarLuts.find(inClip);
        if (entry == mSidecarLuts.end())
            return std::nullopt;
        mRenewed.wait(lock, [&] { return !entry->second.mIsBeingRenewed; });
        return entry->second.mAnswer;
    }

    /// Ends a claim, with a new answer or without.
    void EndRenewal(const ClipPtr& inClip, std::optional<SidecarLut> inLut)
    {
        {
            const std::lock_guard lock(mMutex);
            ClipSidecarLut& known = mSidecarLuts[inClip];
            known.mIsBeingRenewed = false;
            if (inLut)
                known.mAnswer = std::move(inLut);
        }
        mRenewed.notify_all();
    }

private:
    void Forget(const ImmutableString& inPath, SdkLutHandle inHandle)
    {
        const std::lock_guard lock(mMutex);
        if (const auto entry = mHandles.find(inPath); entry != mHandles.end() && entry->second == inHandle)
            mHandles.erase(entry);
    }

    std::mutex mMutex;
    std::condition_variable mRenewed;
    std::unordered_map<ImmutableString, SdkLutHandle> mHandles;
    std::unordered_map<ImmutableString, LoadedFile> mFailures;
    SidecarLuts mSidecarLuts; ///< An entry is not erased while its clip lives, so waiters may keep to it.
};

/// The stamps come first: a file that changes while it is loaded is then looked at again next time.
LoadedFile StampFile(UTF16String inPath, const LoadedFile* inBefore)
{
    LoadedFile file;
    file.mPath = std::move(inPath);
    file.mLookedAt = Clock::now();
    if (file.mPath.empty())
        return file;
    file.mStamp = GetFileStamp(file.mPath);
    file.mHadSettled = file.mStamp && velacore::utility::FileUtils::IsSettled(*file.mStamp);
    file.mKeepsChanging = !file.mHadSettled && inBefore && inBefore->mPath == file.mPath && !inBefore->mHadSettled;
    return file;
}

/// A file that cannot be read while it still changes may be only half written. While a file is cut short, its size
/// may show the change before its time does.
bool IsBeingWritten(const LoadedFile& inNow, const LoadedFile& inBefore)
{
    if (inNow.mPath != inBefore.mPath || !inNow.mStamp || !inNow.mStamp->mExists)
        return false;
    const bool isTimeBehind =
        inBefore.mStamp && inBefore.mStamp->mChangedNanoseconds == inNow.mStamp->mChangedNanoseconds;
    return !inNow.mHadSettled || isTimeBehind;
}

/// The file of the LUT that the camera recorded, which the clip's settings carry when its sidecar names none.
UTF16String GetCameraLutFile(const VireoSDK::Clip& inClip, std::string_view inClipPath)
{
    const std::string name = inClip.GetMetadataString(kCameraLutItem);
    if (name.empty())
        return {};
    return velacore::UTF8ToUTF16((std::filesystem::path(inClipPath).parent_path() / name).native());
}

/// Once for each change of the sidecar or of the LUT's file. A path that is refused is only read from the sidecar now,
/// as a sidecar that names one is rare.
void TraceSidecarLutFailure(SidecarLut& ioRenewed, const UTF16String& inNamed, const SidecarLut* inKnown)
{
    const UTF16String& sidecar = ioRenewed.mSidecar.mPath;
    ioRenewed.mNamed = inNamed.empty() ? ReadVmdCreativeLutPath(sidecar) : inNamed;
    const bool wasTraced = inKnown && inKnown->mHandle == 0 && inKnown->mNamed == ioRenewed.mNamed &&
                           inKnown->mSidecar.mStamp == ioRenewed.mSidecar.mStamp &&
                           inKnown->mLut.mStamp == ioRenewed.mLut.mStamp;
    if (wasTraced)
        return;
    if (!ioRenewed.mNamed.empty())
        VELA_TRACE(kTraceCoordinator, 1,
                   "The LUT that the clip's sidecar names cannot be loaded ("
                       << DescribeUnloadableLut(ioRenewed.mNamed, Kiln::PathUtils::GetFullDirectoryPart(sidecar))
                       << "): " << UTF16ToUTF8(ioRenewed.mNamed));
    else if (IsUnreadableSidecar(sidecar))
        VELA_TRACE(kTraceCoordinator, 1,
                   "The clip's sidecar cannot be read, so no LUT of it is applied: " << UTF16ToUTF8(sidecar));
}

/// Ends a claim to renew, without an answer if its holder did not come to keep one.
class RenewalClaim
{
public:
    RenewalClaim(LutHandleCache& ioCache, const ClipPtr& inClip) : mCache(ioCache), mClip(inClip) {}
    RenewalClaim(const RenewalClaim&) = delete;
    ~RenewalClaim()
    {
        if (!mIsKept)
            mCache.EndRenewal(mClip, std::nullopt);
    }

    void Keep(SidecarLut inLut)
    {
        mIsKept = true;
        mCache.EndRenewal(mClip, std::move(inLut));
    }

private:
    LutHandleCache& mCache;
    const ClipPtr& mClip;
    bool mIsKept = false;
};

/// Looks at the sidecar and its LUT again only when either has changed, so that a frame costs a look at each. Of the
/// frames that find a change, one looks, and those that come while it does wait for its answer: a frame that starts
/// after another never gets an older LUT than that one did.
SdkLutHandle ResolveSidecarLut(LutHandleCache& ioCache, const ClipPtr& inClip)
{
    const std::string clipPath(GetClipPath(inClip));
    if (clipPath.empty())
        return LoadLutForPath(*inClip, KestrelClient::kSidecarLutPath);

    if (const std::optional<SidecarLut> known = ioCache.FindSidecarLut(inClip); known && known->IsUpToDate())
        return known->mHandle;
    while (!ioCache.ClaimRenewal(inClip))
        if (const std::optional<SidecarLut> renewed = ioCache.AwaitRenewal(inClip))
            return renewed->mHandle;

    RenewalClaim claim(ioCache, inClip);
    const std::optional<SidecarLut> known = ioCache.FindSidecarLut(inClip); // As the last renewal left it.
    if (known && known->IsUpToDate())
        return known->mHandle;

    SidecarLut renewed;
    renewed.mSidecar = StampFile(GetSidecarPath(clipPath), known ? &known->mSidecar : nullptr);
    const UTF16String named = GetLutPathOfSidecar(renewed.mSidecar.mPath);
    renewed.mLut =
        StampFile(named.empty() ? GetCameraLutFile(*inClip, clipPath) : named, known ? &known->mLut : nullptr);
    renewed.mHandle = LoadLutForPath(*inClip, KestrelClient::kSidecarLutPath);
    if (renewed.mHandle == 0 && known && IsBeingWritten(renewed.mLut, known->mLut) && LutName::Of(known->mHandle))
        renewed.mHandle = known->mHandle; // Until it is whole, or has settled as it is.
    if (renewed.mHandle == 0)
        TraceSidecarLutFailure(renewed, named, known ? &*known : nullptr);
    const SdkLutHandle handle = renewed.mHandle;
    claim.Keep(std::move(renewed));
    return handle;
}

SdkLutHandle ResolveLutPath(LutHandleCache& ioCache, const VireoSDK::Clip& inClip, const ImmutableString& inPath)
{
    const KnownPath known = ioCache.Find(inPath);
    if (known.mHandle)
        return *known.mHandle;
    LoadedFile file = StampFile(velacore::UTF8ToUTF16(inPath), known.mFailure ? &*known.mFailure : nullptr);
    const SdkLutHandle handle = LoadLutForPath(inClip, inPath);
    const UTF16String path = file.mPath;
    if (ioCache.Add(inPath, handle, std::move(file)))
        VELA_TRACE(kTraceCoordinator, 1,
                   "The LUT that the clip's settings name cannot be loaded (" << DescribeUnloadableLut(path)
                                                                              << "): " << inPath);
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

bool IsLutDropped(const ClipPtr& inClip, const ImportOptions& inOptions)
{
    if (!inClip || !inOptions.mImageSettings.mLutEnabled || inOptions.mLutPath.GetPath().empty())
        return false;
    return MakeDecodeSettings(inClip, inOptions).mLutHandle == 0;
}

} // namespace Kestrel
