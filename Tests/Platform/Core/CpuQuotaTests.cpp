#include "velacore/CpuQuota.h"

#include "Support/Cores.h"
#include "Support/Files.h"
#include "velacore/Threads.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

namespace velacore::threads {
namespace {

/// A process's list of cgroups, and the files below the folder where their hierarchies are mounted.
struct Layout
{
    const char* mName;
    std::string mCgroupList;
    std::map<std::string, std::string> mFiles;
    std::optional<unsigned> mQuotaCores;
};

const Layout kLayouts[] = {
    {"its own quota, not the top's",
     "0::/some/path\n",
     {{"cpu.max", "max 100000\n"}, {"some/path/cpu.max", "150000 100000\n"}},
     2},
    {"no quota of its own",
     "0::/some/path\n",
     {{"cpu.max", "100000 100000\n"}, {"some/path/cpu.max", "max 100000\n"}},
     std::nullopt},
    {"less than a core", "0::/a\n", {{"a/cpu.max", "20000 100000\n"}}, 1},
    {"more cores than any machine has", "0::/a\n", {{"a/cpu.max", "100000000 100000\n"}}, 1000},
    {"version 1",
     "5:memory:/elsewhere\n4:cpu,cpuacct:/docker/a\n",
     {{"cpu,cpuacct/docker/a/cpu.cfs_quota_us", "200000\n"}, {"cpu,cpuacct/docker/a/cpu.cfs_period_us", "100000\n"}},
     2},
    {"version 1 without a quota",
     "4:cpuacct,cpu:/a\n",
     {{"cpuacct,cpu/a/cpu.cfs_quota_us", "-1\n"}, {"cpuacct,cpu/a/cpu.cfs_period_us", "100000\n"}},
     std::nullopt},
    {"version 1's CPU controller beside the unified hierarchy",
     "1:cpu:/a\n0::/a\n",
     {{"cpu/a/cpu.cfs_quota_us", "300000\n"},
      {"cpu/a/cpu.cfs_period_us", "100000\n"},
      {"a/cpu.max", "100000 100000\n"}},
     3},
    {"a controller that is not the CPU's", "3:cpuset:/a\n0::/a\n", {{"a/cpu.max", "100000 100000\n"}}, 1},
    {"a cgroup that is not there", "0::/gone\n", {{"cpu.max", "100000 100000\n"}}, std::nullopt},
};

void WriteFiles(const std::filesystem::path& inRoot, const Layout& inLayout)
{
    for (const auto& [path, bytes] : inLayout.mFiles)
        Testing::WriteFile(inRoot / path, bytes);
}

TEST(CpuQuota, IsThatOfTheProcesssOwnCgroupInEitherVersion)
{
    for (const Layout& layout : kLayouts)
    {
        const Testing::TemporaryFolder root;
        WriteFiles(root.Path(), layout);
        const std::string list = Testing::WriteFile(root / "cgroup", layout.mCgroupList);
        EXPECT_EQ(CountQuotaCores(list, root.Path()), layout.mQuotaCores) << layout.mName;
    }
    EXPECT_EQ(CountQuotaCores("/no/list", "/no/root"), std::nullopt);
}

constexpr int kNotIsolated = 255;

/// In a child that has the layout for its own cgroup list and cgroup files.
int CountUsableCoresUnder(const Layout& inLayout)
{
    constexpr const char* kCgroupRoot = "/sys/fs/cgroup";
    const pid_t child = fork();
    if (child == 0)
    {
        const bool isolated = unshare(CLONE_NEWNS) == 0 &&
                              mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                              mount("tmpfs", kCgroupRoot, "tmpfs", 0, nullptr) == 0;
        if (!isolated)
            _exit(kNotIsolated);
        WriteFiles(kCgroupRoot, inLayout);
        const std::string list = Testing::WriteFile(std::string(kCgroupRoot) + "/.list", inLayout.mCgroupList);
        if (mount(list.c_str(), "/proc/self/cgroup", nullptr, MS_BIND, nullptr) != 0)
            _exit(kNotIsolated);
        _exit(static_cast<int>(CountUsableCores()));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Needs a process in which no pool has been sized yet.
TEST(CPUBoundExecutor, FollowsTheQuotaOfTheCgroup)
{
    const unsigned cores = Testing::NarrowToCores(4);
    for (const Layout& layout : kLayouts)
    {
        const int counted = CountUsableCoresUnder(layout);
        if (counted == kNotIsolated)
            GTEST_SKIP() << "no mount namespace of our own";
        EXPECT_EQ(counted, static_cast<int>(std::min(cores, layout.mQuotaCores.value_or(cores)))) << layout.mName;
    }
}

} // namespace
} // namespace velacore::threads
