#include "Luts.h"

#include "ColorLibrary.h"
#include "CubeFile.h"

#include "velacore/FileUtils.h"
#include "velacore/Guid.h"
#include "velacore/Immortal.h"
#include "velacore/SidecarLimits.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <unordered_map>

namespace VireoSDK {
namespace {

namespace fs = std::filesystem;
using velacore::utility::Guid;

using velacore::utility::FileUtils::FileStamp;

/// Nothing for a file so fresh that it could be rewritten without a new stamp.
std::optional<FileStamp> GetSettledStamp(const fs::path& inPath)
{
    return velacore::utility::FileUtils::GetSettledFileStamp(velacore::UTF8ToUTF16(inPath.native()));
}

/// The latest version of a file, and those before it that a decode may still name: one whose handle was resolved just
/// before the file changed.
constexpr std::size_t kVersionsKeptOfAFile = 3;

/// Files are read and parsed outside the mutex, so that neither frames nor other loads wait for a large one. Two
/// loads of one new file both parse it, and the first to finish gives the handle to both.
///
/// Of each file the latest few versions are kept. An earlier one lives on while something still holds its LUT (a
/// baked grade, a decode, a save), and is let go after that: memory follows the LUTs in use, not the edits. A handle
/// is never given to another LUT.
class Registry
{
public:
    std::shared_ptr<const Lut> Find(SdkLutHandle inHandle)
    {
        const std::lock_guard lock(mMutex);
        return FindLocked(inHandle);
    }

    bool IsLetGo(SdkLutHandle inHandle)
    {
        const std::lock_guard lock(mMutex);
        return inHandle >= mFirstHandle && inHandle < mNextHandle && !FindLocked(inHandle);
    }

    /// Lives as long as the process, as the name of a file stays that of its every version.
    const char* FindName(SdkLutHandle inHandle)
    {
        const std::lock_guard lock(mMutex);
        const auto entry = mLuts.find(inHandle);
        return entry != mLuts.end() && IsAlive(entry->second) ? entry->second.mName->c_str() : nullptr;
    }

    SdkLutHandle Load(const fs::path& inPath, const std::string& inName)
    {
        if (!IsLutFileName(inPath))
            return 0;

        const Key key{inPath.native(), inName};
        const std::optional<FileStamp> stamp = GetSettledStamp(inPath);
        if (const std::optional<SdkLutHandle> unchanged = FindUnchanged(key, stamp))
            return *unchanged;

        const std::optional<std::string> text = ReadCube(inPath);
        if (!text)
            return 0;
        const Guid content = Hash(*text);
        if (IsKnown(key, content))
            return Remember(key, stamp, content, std::nullopt);

        std::optional<Lut> lut;
        if (std::optional<Lattice> lattice = ReadLattice(*text))
            lut = Lut{inPath, inName, std::move(*lattice)};
        const bool changedMeanwhile = HashFile(inPath) != content;
        return changedMeanwhile ? 0 : Remember(key, stamp, content, std::move(lut));
    }

private:
    using Key = std::pair<std::string, std::string>;

    struct Version
    {
        Guid mContent;
        SdkLutHandle mHandle = 0; ///< 0 for bytes of no LUT.
    };

    struct KnownFile
    {
        std::deque<Version> mVersions; ///< The latest first, at most kVersionsKeptOfAFile.
        std::optional<FileStamp> mStamp;
    };

    /// Kept while its version is one of the latest of its file; watched while anything else holds it.
    struct Entry
    {
        std::shared_ptr<const Lut> mKept;
        std::weak_ptr<const Lut> mHeld;
        const std::string* mName; ///< In the key of its file, which stays.
    };

    static bool IsAlive(const Entry& inEntry) { return inEntry.mKept || !inEntry.mHeld.expired(); }

    std::shared_ptr<const Lut> FindLocked(SdkLutHandle inHandle) const
    {
        const auto entry = mLuts.find(inHandle);
        if (entry == mLuts.end())
            return nullptr;
        return entry->second.mKept ? entry->second.mKept : entry->second.mHeld.lock();
    }

    std::optional<SdkLutHandle> FindUnchanged(const Key& inKey, const std::optional<FileStamp>& inStamp)
    {
        const std::lock_guard lock(mMutex);
        const auto known = mFiles.find(inKey);
        if (!inStamp || known == mFiles.end() || known->second.mStamp != inStamp)
            return std::nullopt;
        return known->second.mVersions.front().mHandle;
    }

    bool IsKnown(const Key& inKey, const Guid& inContent)
    {
        const std::lock_guard lock(mMutex);
        const auto known = mFiles.find(inKey);
        return known != mFiles.end() && std::ranges::find(known->second.mVersions, inContent, &Version::mContent) !=
                                            known->second.mVersions.end();
    }

    /// A version that is known already keeps its handle, and the LUT is dropped. One that falls out of those kept is
    /// freed once the mutex is released, or later by its last holder.
    SdkLutHandle Remember(const Key& inKey, const std::optional<FileStamp>& inStamp, const Guid& inContent,
                          std::optional<Lut> inLut)
    {
        std::shared_ptr<const Lut> fallenOut;
        const std::lock_guard lock(mMutex);
        const auto file = mFiles.try_emplace(inKey).first;
        std::deque<Version>& versions = file->second.mVersions;
        file->second.mStamp = inStamp;

        const auto known = std::ranges::find(versions, inContent, &Version::mContent);
        Version latest = known != versions.end() ? *known : Version{inContent, inLut ? mNextHandle++ : 0};
        if (known != versions.end())
            versions.erase(known);
        else if (inLut)
            mLuts.emplace(latest.mHandle,
                          Entry{std::make_shared<const Lut>(std::move(*inLut)), {}, &file->first.second});
        versions.push_front(latest);

        if (versions.size() > kVersionsKeptOfAFile)
        {
            fallenOut = LetGo(versions.back().mHandle);
            versions.pop_back();
        }
        return latest.mHandle;
    }

    /// Also forgets those that have gone since.
    std::shared_ptr<const Lut> LetGo(SdkLutHandle inHandle)
    {
        std::erase_if(mLuts, [](const auto& inEntry) { return !IsAlive(inEntry.second); });
        const auto entry = mLuts.find(inHandle);
        if (entry == mLuts.end())
            return nullptr;
        entry->second.mHeld = entry->second.mKept;
        return std::move(entry->second.mKept);
    }

    /// Handles are stored with the settings. Counting from a random start keeps apart those of two processes.
    static SdkLutHandle ChooseFirstHandle()
    {
        std::random_device device;
        return std::uniform_int_distribution<SdkLutHandle>(UINT32_MAX, INT64_MAX)(device);
    }

    /// Held only to look up, to insert and to let go.
    std::mutex mMutex;
    std::map<Key, KnownFile> mFiles; ///< Never erased: the names of entries point into it.
    std::unordered_map<SdkLutHandle, Entry> mLuts;
    const SdkLutHandle mFirstHandle = ChooseFirstHandle();
    SdkLutHandle mNextHandle = mFirstHandle;
};

} // namespace

std::shared_ptr<const Lut> FindLut(SdkLutHandle inHandle)
{
    return velacore::Immortal<Registry>().Find(inHandle);
}

bool IsLetGo(SdkLutHandle inHandle)
{
    return velacore::Immortal<Registry>().IsLetGo(inHandle);
}

bool IsLutFileName(const fs::path& inPath)
{
    const velacore::UTF16String text = velacore::UTF8ToUTF16(inPath.native());
    return text.find(u'\0') == text.npos && velacore::utility::FileUtils::HasExtensionIgnoringCase(text, ".cube");
}

SdkLutHandle LoadLutNamedIn(const fs::path& inFolder, const std::string& inPath)
{
    if (!velacore::sidecar::IsWithinPathLimits(inFolder.native(), inPath))
        return 0;
    const fs::path path = inFolder / inPath;
    return velacore::Immortal<Registry>().Load(path, path.filename() == inPath ? inPath : path.native());
}

SdkLutHandle LoadLutFile(const char* inPath, int /*inFlags*/)
{
    if (inPath && !velacore::sidecar::IsWithinPathLimits(inPath))
        return 0;
    std::error_code error;
    const fs::path path = fs::absolute(inPath ? inPath : "", error);
    return velacore::Immortal<Registry>().Load(path, path);
}

const char* GetLutName(SdkLutHandle inHandle)
{
    return velacore::Immortal<Registry>().FindName(inHandle);
}

} // namespace VireoSDK
