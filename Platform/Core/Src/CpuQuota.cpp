#include "velacore/CpuQuota.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace velacore::threads {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCpuController = "cpu";

/// Version 2: "QUOTA PERIOD" in microseconds, or "max PERIOD" for none.
constexpr std::string_view kUnifiedQuotaFile = "cpu.max";
/// Version 1: the quota in microseconds, -1 for none, and the period in another file.
constexpr std::string_view kQuotaFile = "cpu.cfs_quota_us";
constexpr std::string_view kPeriodFile = "cpu.cfs_period_us";

/// Version 1 mounts each hierarchy as its own file system, whose options name its controllers.
constexpr std::string_view kVersion1Type = "cgroup";
constexpr std::string_view kUnifiedType = "cgroup2";

/// The process's cgroup in the hierarchy that has the CPU controller.
struct OwnCgroup
{
    bool mUnified;
    fs::path mPath;
};

/// A line of the mount list: "ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS [TAG...] - TYPE SOURCE SUPER-OPTIONS".
struct Mount
{
    fs::path mRoot; ///< The cgroup of its hierarchy that it shows at its mount point.
    fs::path mPoint;
    std::string mType;
    std::string mSuperOptions;
};
constexpr std::size_t kRootField = 3;
constexpr std::size_t kMountPointField = 4;
constexpr std::size_t kFirstTagField = 6;
constexpr std::size_t kFieldsAfterSeparator = 3;

bool HasItem(std::string_view inCommaList, std::string_view inItem)
{
    for (std::size_t start = 0; start <= inCommaList.size();)
    {
        const std::size_t end = std::min(inCommaList.find(',', start), inCommaList.size());
        if (inCommaList.substr(start, end - start) == inItem)
            return true;
        start = end + 1;
    }
    return false;
}

/// From lines "ID:CONTROLLERS:PATH". The one hierarchy of version 2 has ID 0 and no controllers; where a version 1
/// hierarchy has the CPU controller, the unified one beside it has not.
std::optional<OwnCgroup> FindOwnCgroup(const fs::path& inCgroupList)
{
    std::ifstream list(inCgroupList);
    std::optional<OwnCgroup> unified;
    for (std::string line; std::getline(list, line);)
    {
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string_view controllers = std::string_view(line).substr(first + 1, second - first - 1);
        const fs::path path = line.substr(second + 1);
        if (HasItem(controllers, kCpuController))
            return OwnCgroup{false, path};
        if (controllers.empty())
            unified = OwnCgroup{true, path};
    }
    return unified;
}

/// The mount list writes a blank, a tab, a line break and a backslash in a path as three octal digits after one.
std::string Unescape(std::string_view inField)
{
    constexpr std::size_t kDigits = 3;
    constexpr int kOctalBase = 8;
    const auto isOctal = [](char inCharacter) { return inCharacter >= '0' && inCharacter < '0' + kOctalBase; };
    std::string text;
    for (std::size_t at = 0; at < inField.size(); ++at)
    {
        const std::string_view digits = inField.substr(at + 1, kDigits);
        if (inField[at] == '\\' && digits.size() == kDigits && std::ranges::all_of(digits, isOctal))
        {
            int code = 0;
            for (const char digit : digits)
                code = code * kOctalBase + (digit - '0');
            text += static_cast<char>(code);
            at += kDigits;
        }
        else
        {
            text += inField[at];
        }
    }
    return text;
}

std::optional<Mount> ParseMount(const std::string& inLine)
{
    std::istringstream line(inLine);
    const std::vector<std::string> fields{std::istream_iterator<std::string>(line), {}};
    if (fields.size() < kFirstTagField)
        return std::nullopt;
    const auto separator = std::find(fields.begin() + kFirstTagField, fields.end(), "-");
    if (fields.end() - separator <= static_cast<std::ptrdiff_t>(kFieldsAfterSeparator))
        return std::nullopt;
    return Mount{Unescape(fields[kRootField]), Unescape(fields[kMountPointField]), separator[1],
                 separator[kFieldsAfterSeparator]};
}

bool ShowsHierarchyOf(const Mount& inMount, const OwnCgroup& inCgroup)
{
    if (inCgroup.mUnified)
        return inMount.mType == kUnifiedType;
    return inMount.mType == kVersion1Type && HasItem(inMount.mSuperOptions, kCpuController);
}

/// Nothing when the mount shows another part of the hierarchy, in which the cgroup is not.
std::optional<fs::path> FindBelowRoot(const fs::path& inCgroup, const fs::path& inRoot)
{
    const fs::path below = inCgroup.lexically_relative(inRoot);
    if (below.empty() || *below.begin() == "..")
        return std::nullopt;
    return below == "." ? fs::path() : below;
}

/// A quota of one and a half cores keeps two of them busy.
std::optional<unsigned> CountCoresOf(std::uint64_t inQuota, std::uint64_t inPeriod)
{
    if (inQuota == 0 || inPeriod == 0)
        return std::nullopt;
    const std::uint64_t cores = inQuota / inPeriod + (inQuota % inPeriod != 0 ? 1 : 0);
    return static_cast<unsigned>(std::min<std::uint64_t>(cores, std::numeric_limits<unsigned>::max()));
}

std::optional<unsigned> ReadUnifiedQuota(const fs::path& inCgroup)
{
    std::ifstream file(inCgroup / kUnifiedQuotaFile);
    std::uint64_t quota = 0;
    std::uint64_t period = 0;
    if (!(file >> quota >> period))
        return std::nullopt;
    return CountCoresOf(quota, period);
}

std::optional<unsigned> ReadQuota(const fs::path& inCgroup)
{
    std::ifstream quotaFile(inCgroup / kQuotaFile);
    std::ifstream periodFile(inCgroup / kPeriodFile);
    std::int64_t quota = 0;
    std::uint64_t period = 0;
    if (!(quotaFile >> quota) || !(periodFile >> period) || quota <= 0)
        return std::nullopt;
    return CountCoresOf(static_cast<std::uint64_t>(quota), period);
}

std::optional<unsigned> Lower(std::optional<unsigned> inFirst, std::optional<unsigned> inSecond)
{
    if (!inFirst || !inSecond)
        return inFirst ? inFirst : inSecond;
    return std::min(*inFirst, *inSecond);
}

/// Of the cgroup and of each parent up to the mount's root: a parent's quota also holds for all below it.
std::optional<unsigned> CountLowestQuota(const Mount& inMount, const fs::path& inBelowRoot, bool inUnified)
{
    std::optional<unsigned> lowest;
    for (fs::path cgroup = inBelowRoot;; cgroup = cgroup.parent_path())
    {
        const fs::path folder = inMount.mPoint / cgroup;
        lowest = Lower(lowest, inUnified ? ReadUnifiedQuota(folder) : ReadQuota(folder));
        if (cgroup.empty())
            return lowest;
    }
}

} // namespace

std::optional<unsigned> CountQuotaCores(const fs::path& inCgroupList, const fs::path& inMountInfo)
{
    const std::optional<OwnCgroup> own = FindOwnCgroup(inCgroupList);
    if (!own)
        return std::nullopt;

    // A hierarchy may be mounted more than once, each time showing another part of it.
    std::ifstream mounts(inMountInfo);
    std::optional<unsigned> lowest;
    for (std::string line; std::getline(mounts, line);)
    {
        const std::optional<Mount> mount = ParseMount(line);
        if (!mount || !ShowsHierarchyOf(*mount, *own))
            continue;
        if (const std::optional<fs::path> below = FindBelowRoot(own->mPath, mount->mRoot))
            lowest = Lower(lowest, CountLowestQuota(*mount, *below, own->mUnified));
    }
    return lowest;
}

} // namespace velacore::threads
