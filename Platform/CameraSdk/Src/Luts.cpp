#include "Luts.h"

#include "ColorLibrary.h"
#include "CubeFile.h"

#include "velacore/FileUtils.h"
#include "velacore/Guid.h"
#include "velacore/Immortal.h"
#include "velacore/SidecarLimits.h"

#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <unordered_map>

namespace R3DSDK {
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
class Registry
{
public:
    const Lut* Find(SdkLutHandle inHandle)
    {
        const std::lock_guard lock(mMutex);
        const auto found = mLuts.find(inHandle);
        return found == mLuts.end() ? nullptr : &found->second;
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

    struct KnownFile
    {
        std::unordered_map<Guid, SdkLutHandle> mVersions; ///< By the hash of the bytes; 0 for those of no LUT.
        std::optional<FileStamp> mStamp;
        SdkLutHandle mLatest = 0;
    };

    std::optional<SdkLutHandle> FindUnchanged(const Key& inKey, const std::optional<FileStamp>& inStamp)
    {
        const std::lock_guard lock(mMutex);
        const auto known = mFiles.find(inKey);
        if (!inStamp || known == mFiles.end() || known->second.mStamp != inStamp)
            return std::nullopt;
        return known->second.mLatest;
    }

    bool IsKnown(const Key& inKey, const Guid& inContent)
    {
        const std::lock_guard lock(mMutex);
        const auto known = mFiles.find(inKey);
        return known != mFiles.end() && known->second.mVersions.contains(inContent);
    }

    /// A version that is known already keeps its handle, and the LUT is dropped.
    SdkLutHandle Remember(const Key& inKey, const std::optional<FileStamp>& inStamp, const Guid& inContent,
                          std::optional<Lut> inLut)
    {
        const std::lock_guard lock(mMutex);
        KnownFile& file = mFiles[inKey];
        const auto [version, isNew] = file.mVersions.try_emplace(inContent, 0);
        if (isNew && inLut)
        {
            version->second = mNextHandle++;
            mLuts.emplace(version->second, std::move(*inLut));
        }
        file.mStamp = inStamp;
        return file.mLatest = version->second;
    }

    /// Handles are stored with the settings. Counting from a random start keeps apart those of two processes.
    static SdkLutHandle ChooseFirstHandle()
    {
        std::random_device device;
        return std::uniform_int_distribution<SdkLutHandle>(UINT32_MAX, INT64_MAX)(device);
    }

    /// Held only to look up and to insert.
    std::mutex mMutex;
    std::map<Key, KnownFile> mFiles;
    std::map<SdkLutHandle, Lut> mLuts;
    SdkLutHandle mNextHandle = ChooseFirstHandle();
};

} // namespace

const Lut* FindLut(SdkLutHandle inHandle)
{
    return velacore::Immortal<Registry>().Find(inHandle);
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
    const Lut* lut = FindLut(inHandle);
    return lut ? lut->mName.c_str() : nullptr;
}

} // namespace R3DSDK
