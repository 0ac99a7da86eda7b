#include "Luts.h"

#include "CubeFile.h"
#include "CubeLattice.h"

#include "velacore/FileUtils.h"
#include "velacore/Guid.h"
#include "velacore/Immortal.h"
#include "velacore/SidecarLimits.h"

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <unordered_map>
#include <vector>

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

/// Files are read and parsed outside the mutex, so that neither frames nor other loads wait for a large one. Two
/// loads of one new file both parse it, and the first to finish gives the handle to both.
///
/// Versions are kept by their last use (a load that gives the handle, a look at its name, a decode, a save), within
/// the budget: beyond it the least recently used go first, the latest of their file as well, but never one that
/// something else still holds, nor the one just loaded. So a handle that a cached frame carries names its LUT for as
/// long as the edits since have not filled the budget, however many there were. A handle is never given to another
/// LUT.
class Registry
{
public:
    std::shared_ptr<const Lut> Find(SdkLutHandle inHandle)
    {
        const std::lock_guard lock(mMutex);
        Entry* entry = Use(inHandle);
        return entry ? entry->mLut : nullptr;
    }

    bool IsExpired(SdkLutHandle inHandle)
    {
        const std::lock_guard lock(mMutex);
        return inHandle >= mFirstHandle && inHandle < mNextHandle && !mLuts.contains(inHandle);
    }

    std::size_t CountBytes()
    {
        const std::lock_guard lock(mMutex);
        return mBytes;
    }

    /// Lives as long as the process, as the name of a file stays that of its every version.
    const char* FindName(SdkLutHandle inHandle)
    {
        const std::lock_guard lock(mMutex);
        const Entry* entry = Use(inHandle);
        return entry ? entry->mFile->first.second.c_str() : nullptr;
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
        const Guid content = velacore::utility::HashBytes(*text);
        if (const std::optional<SdkLutHandle> known = RememberKnown(key, stamp, content))
            return *known;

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
        std::optional<FileStamp> mStamp; ///< At the latest load.
        Version mLatest;
        std::unordered_map<Guid, SdkLutHandle> mKept; ///< Its versions that are kept, by their content.
    };
    using Files = std::map<Key, KnownFile>;
    using Uses = std::list<SdkLutHandle>;

    struct Entry
    {
        std::shared_ptr<const Lut> mLut;
        std::size_t mBytes;
        Guid mContent;
        Files::value_type* mFile; ///< Never erased.
        Uses::iterator mUse;
    };

    static std::size_t CountBytes(const Lut& inLut)
    {
        return inLut.mLattice.mNodes.capacity() * sizeof(Floats) + inLut.mPath.native().capacity() +
               inLut.mName.capacity() + LutVersionPolicy::kBookkeepingBytes;
    }

    Entry* Use(SdkLutHandle inHandle)
    {
        const auto entry = mLuts.find(inHandle);
        if (entry == mLuts.end())
            return nullptr;
        mUses.splice(mUses.begin(), mUses, entry->second.mUse);
        return &entry->second;
    }

    std::optional<SdkLutHandle> FindUnchanged(const Key& inKey, const std::optional<FileStamp>& inStamp)
    {
        const std::lock_guard lock(mMutex);
        const auto known = mFiles.find(inKey);
        if (!inStamp || known == mFiles.end() || known->second.mStamp != inStamp)
            return std::nullopt;
        const SdkLutHandle latest = known->second.mLatest.mHandle;
        if (latest != 0 && !Use(latest))
            return std::nullopt;
        return latest;
    }

    /// Nothing when the content is none that is kept, nor the latest that was no LUT: it is to be parsed.
    std::optional<SdkLutHandle> RememberKnown(const Key& inKey, const std::optional<FileStamp>& inStamp,
                                              const Guid& inContent)
    {
        const std::lock_guard lock(mMutex);
        const auto known = mFiles.find(inKey);
        if (known == mFiles.end())
            return std::nullopt;
        KnownFile& file = known->second;
        const auto kept = file.mKept.find(inContent);
        const bool wasNoLut = file.mLatest.mContent == inContent && file.mLatest.mHandle == 0;
        if (kept == file.mKept.end() && !wasNoLut)
            return std::nullopt;

        file.mStamp = inStamp;
        file.mLatest = {inContent, wasNoLut ? 0 : kept->second};
        if (!wasNoLut)
            Use(kept->second);
        return file.mLatest.mHandle;
    }

    /// A version that is kept already keeps its handle, and the LUT is dropped. Those let go to make room are freed
    /// once the mutex is released.
    SdkLutHandle Remember(const Key& inKey, const std::optional<FileStamp>& inStamp, const Guid& inContent,
                          std::optional<Lut> inLut)
    {
        std::vector<std::shared_ptr<const Lut>> letGo;
        const std::lock_guard lock(mMutex);
        Files::value_type& file = *mFiles.try_emplace(inKey).first;
        file.second.mStamp = inStamp;
        if (const auto kept = file.second.mKept.find(inContent); kept != file.second.mKept.end())
        {
            file.second.mLatest = {inContent, kept->second};
            Use(kept->second);
            return kept->second;
        }

        file.second.mLatest = {inContent, inLut ? mNextHandle++ : 0};
        if (inLut)
        {
            Keep(file, file.second.mLatest, std::make_shared<const Lut>(std::move(*inLut)));
            MakeRoom(letGo);
        }
        return file.second.mLatest.mHandle;
    }

    void Keep(Files::value_type& ioFile, const Version& inVersion, std::shared_ptr<const Lut> inLut)
    {
        const std::size_t bytes = CountBytes(*inLut);
        mUses.push_front(inVersion.mHandle);
        mLuts.emplace(inVersion.mHandle, Entry{std::move(inLut), bytes, inVersion.mContent, &ioFile, mUses.begin()});
        ioFile.second.mKept.emplace(inVersion.mContent, inVersion.mHandle);
        mBytes += bytes;
    }

    /// From the least recently used on. A version that is held elsewhere costs its memory whether it is kept or not,
    /// so it stays; nothing else can take hold of one while the mutex is held.
    void MakeRoom(std::vector<std::shared_ptr<const Lut>>& ioLetGo)
    {
        auto use = mUses.end();
        while (mBytes > LutVersionPolicy::kBudgetBytes && use != mUses.begin())
        {
            const auto candidate = std::prev(use);
            if (candidate == mUses.begin())
                return;
            const auto entry = mLuts.find(*candidate);
            if (entry->second.mLut.use_count() > 1)
            {
                use = candidate;
                continue;
            }
            mBytes -= entry->second.mBytes;
            entry->second.mFile->second.mKept.erase(entry->second.mContent);
            ioLetGo.push_back(std::move(entry->second.mLut));
            mLuts.erase(entry);
            mUses.erase(candidate);
        }
    }

    /// Handles are stored with the settings. Counting from a random start keeps apart those of two processes.
    static SdkLutHandle ChooseFirstHandle()
    {
        std::random_device device;
        return std::uniform_int_distribution<SdkLutHandle>(UINT32_MAX, INT64_MAX)(device);
    }

    /// Held only to look up, to insert and to let go.
    std::mutex mMutex;
    Files mFiles; ///< Never erased: the names of entries point into it.
    std::unordered_map<SdkLutHandle, Entry> mLuts;
    Uses mUses;             ///< The most recently used first.
    std::size_t mBytes = 0; ///< Of the versions in mLuts.
    const SdkLutHandle mFirstHandle = ChooseFirstHandle();
    SdkLutHandle mNextHandle = mFirstHandle;
};

} // namespace

std::shared_ptr<const Lut> FindLut(SdkLutHandle inHandle)
{
    return velacore::Immortal<Registry>().Find(inHandle);
}

bool IsExpiredLutHandle(SdkLutHandle inHandle)
{
    return velacore::Immortal<Registry>().IsExpired(inHandle);
}

std::size_t CountLutBytesKept()
{
    return velacore::Immortal<Registry>().CountBytes();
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
