#include "Luts.h"

#include "ColorLibrary.h"

#include "Kiln/File.h"
#include "velacore/FileUtils.h"
#include "velacore/Guid.h"
#include "velacore/Immortal.h"

#include <sys/stat.h>

#include <mutex>
#include <random>
#include <unordered_map>

namespace R3DSDK {
namespace {

namespace fs = std::filesystem;
using velacore::utility::Guid;

constexpr std::size_t kMostLutBytes = 256 << 20;
/// No file system's clock has a longer tick.
constexpr std::time_t kSettlingSeconds = 3;

struct FileStamp
{
    bool operator==(const FileStamp&) const = default;

    dev_t mDevice;
    ino_t mNode;
    off_t mSize;
    std::time_t mChangeSeconds;
    long mChangeNanoseconds;
};

/// Nothing for a file so fresh that it could be rewritten without a new stamp.
std::optional<FileStamp> GetSettledStamp(const fs::path& inPath)
{
    struct stat status = {};
    if (stat(inPath.c_str(), &status) != 0 || status.st_ctim.tv_sec > std::time(nullptr) - kSettlingSeconds)
        return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
}

std::optional<Guid> HashFile(const fs::path& inPath)
{
    velacore::utility::Murmur3MixerState state;
    if (velacore::ResultFailed(
            Kiln::File::ReadWhole(velacore::UTF8ToUTF16(inPath.native()), kMostLutBytes, state.mInput)))
        return std::nullopt;
    return velacore::utility::GetHashResult(state);
}

class Registry
{
public:
    const Lut* Find(SdkLutHandle inHandle)
    {
        const std::lock_guard lock(mLutsMutex);
        const auto found = mLuts.find(inHandle);
        return found == mLuts.end() ? nullptr : &found->second;
    }

    SdkLutHandle Load(const fs::path& inPath, const std::string& inName)
    {
        if (!IsLutFileName(inPath))
            return 0;

        const std::lock_guard lock(mLoadMutex);
        const Key key{inPath.native(), inName};
        const std::optional<FileStamp> stamp = GetSettledStamp(inPath);
        if (const auto known = mFiles.find(key); stamp && known != mFiles.end() && known->second.mStamp == stamp)
            return known->second.mLatest;

        const std::optional<Guid> content = HashFile(inPath);
        if (!content)
            return 0;
        KnownFile& file = mFiles[key];
        if (!file.mVersions.contains(*content))
        {
            std::optional<Lattice> lattice = ReadLattice(inPath);
            const bool changedMeanwhile = HashFile(inPath) != content;
            if (changedMeanwhile)
                return 0;
            const SdkLutHandle handle = lattice ? Add({inPath, inName, std::move(*lattice)}) : 0;
            file.mVersions.emplace(*content, handle);
        }
        file.mStamp = stamp;
        return file.mLatest = file.mVersions.at(*content);
    }

private:
    using Key = std::pair<std::string, std::string>;

    struct KnownFile
    {
        std::unordered_map<Guid, SdkLutHandle> mVersions; ///< By the hash of the bytes; 0 for those of no LUT.
        std::optional<FileStamp> mStamp;
        SdkLutHandle mLatest = 0;
    };

    SdkLutHandle Add(Lut inLut)
    {
        const std::lock_guard lock(mLutsMutex);
        mLuts.emplace(mNextHandle, std::move(inLut));
        return mNextHandle++;
    }

    /// Handles are stored with the settings. Counting from a random start keeps apart those of two processes.
    static SdkLutHandle ChooseFirstHandle()
    {
        std::random_device device;
        return std::uniform_int_distribution<SdkLutHandle>(UINT32_MAX, INT64_MAX)(device);
    }

    std::mutex mLoadMutex;
    std::map<Key, KnownFile> mFiles;

    /// Apart from the other, so that frames are developed while a file is being parsed.
    std::mutex mLutsMutex;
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
    const fs::path path = inFolder / inPath;
    return velacore::Immortal<Registry>().Load(path, path.filename() == inPath ? inPath : path.native());
}

SdkLutHandle LoadLutFile(const char* inPath, int /*inFlags*/)
{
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
