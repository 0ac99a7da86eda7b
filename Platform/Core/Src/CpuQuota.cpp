#include "velacore/CpuQuota.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>

namespace velacore::threads {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCpuController = "cpu";

/// Version 2: "QUOTA PERIOD" in microseconds, or "max PERIOD" for none.
constexpr std::string_view kUnifiedQuotaFile = "cpu.max";
/// Version 1: the quota in microseconds, -1 for none, and the period in another file.
constexpr std::string_view kQuotaFile = "cpu.cfs_quota_us";
constexpr std::string_view kPeriodFile = "cpu.cfs_period_us";

/// A line of the list, "ID:CONTROLLERS:PATH". The one hierarchy of version 2 has ID 0 and no controllers.
struct Cgroup
{
    std::string_view mControllers;
    std::string_view mPath;
};

std::optional<Cgroup> ParseCgroup(std::string_view inLine)
{
    const std::size_t first = inLine.find(':');
    const std::size_t second = first == std::string_view::npos ? first : inLine.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    return Cgroup{inLine.substr(first + 1, second - first - 1), inLine.substr(second + 1)};
}

bool HasCpuController(std::string_view inControllers)
{
    for (std::size_t start = 0; start <= inControllers.size();)
    {
        const std::size_t end = std::min(inControllers.find(',', start), inControllers.size());
        if (inControllers.substr(start, end - start) == kCpuController)
            return true;
        start = end + 1;
    }
    return false;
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

} // namespace

std::optional<unsigned> CountQuotaCores(const fs::path& inCgroupList, const fs::path& inCgroupRoot)
{
    std::ifstream list(inCgroupList);
    std::optional<fs::path> unified;
    for (std::string line; std::getline(list, line);)
    {
        const std::optional<Cgroup> cgroup = ParseCgroup(line);
        if (!cgroup)
            continue;
        const fs::path below = fs::path(cgroup->mPath).relative_path();
        // Where a version 1 hierarchy has the CPU controller, the unified one beside it has not.
        if (HasCpuController(cgroup->mControllers))
            return ReadQuota(inCgroupRoot / cgroup->mControllers / below);
        if (cgroup->mControllers.empty())
            unified = inCgroupRoot / below;
    }
    return unified ? ReadUnifiedQuota(*unified) : std::nullopt;
}

} // namespace velacore::threads
