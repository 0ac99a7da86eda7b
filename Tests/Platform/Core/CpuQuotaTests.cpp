/*
 * Lays out made-up cgroup lists, mount lists and quota files and compares the cores derived from
 * them with the number each layout states. One table serves both tests. The first passes the paths
 * of the two lists to CountQuotaCores; the second mounts each layout over the real places in a
 * forked child and has CountUsableCores find it there. The helpers that write the files take the
 * folder as an argument, so both tests share them.
 */
#include "velacore/CpuQuota.h"

#include "Support/Cores.h"
#include "Support/Files.h"
#include "velacore/Threads.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <vector>

namespace velacore::threads {
namespace {

/// A mount of a cgroup hierarchy: the cgroup that it shows, and where below the folder. One of version 1 names its
/// controllers.
struct Mount
{
    // The cgroup that shows at the top of the mount. It has to be taken off the process's path:
    // where both are /docker/0123abcd, the quota files lie in the mount point itself.
    const char* mRoot;
    const char* mAt;
    const char* mControllers = nullptr; ///< None for the unified hierarchy.
};

/// A process's list of cgroups, its mounts of their hierarchies, and the files below the folder.
struct Layout
{
    const char* mName;
    std::string mCgroupList;
    std::vector<Mount> mMounts;
    std::map<std::string, std::string> mFiles;
    std::optional<unsigned> mQuotaCores;
};

const Mount kUnified{"/", ""};

// Cores are quota over period, rounded up: 150000 / 100000 = 1.5 gives 2, and 0.2 gives 1. The
// lowest value from the process's cgroup upwards wins, and max or -1 counts as none: above
// app.service, 300000 and 200000 give 3 and 2, hence 2. Controllers match by whole name, so cpuset
// is not cpu.
const Layout kLayouts[] = {
    {"its own quota, not the top's",
     "0::/some/path\n",
     {kUnified},
     {{"cpu.max", "max 100000\n"}, {"some/path/cpu.max", "150000 100000\n"}},
     2},
    {"the lowest quota above it, where it has none",
     "0::/system.slice/app.service\n",
     {kUnified},
     {{"cpu.max", "200000 100000\n"},
      {"system.slice/cpu.max", "300000 100000\n"},
      {"system.slice/app.service/cpu.max", "max 100000\n"}},
     2},
    {"a cgroup that has gone, below a quota", "0::/gone\n", {kUnified}, {{"cpu.max", "100000 100000\n"}}, 1},
    {"less than a core", "0::/a\n", {kUnified}, {{"a/cpu.max", "20000 100000\n"}}, 1},
    {"more cores than any machine has", "0::/a\n", {kUnified}, {{"a/cpu.max", "100000000 100000\n"}}, 1000},
    {"a part of the hierarchy without its cgroup",
     "0::/user.slice/a\n",
     {{"/system.slice", ""}},
     {{"cpu.max", "100000 100000\n"}, {"user.slice/a/cpu.max", "100000 100000\n"}},
     std::nullopt},
    {"no mount of its hierarchy", "0::/a\n", {}, {{"a/cpu.max", "100000 100000\n"}}, std::nullopt},
    {"version 1",
     "5:memory:/elsewhere\n4:cpu,cpuacct:/docker/a\n",
     {{"/", "memory", "memory"}, {"/", "cpu,cpuacct", "cpu,cpuacct"}},
     {{"cpu,cpuacct/docker/a/cpu.cfs_quota_us", "200000\n"}, {"cpu,cpuacct/docker/a/cpu.cfs_period_us", "100000\n"}},
     2},
    {"version 1 in a container, whose mount shows its own cgroup as the top",
     "4:cpu,cpuacct:/docker/0123abcd\n",
     {{"/docker/0123abcd", "cpu,cpuacct", "cpu,cpuacct"}},
     {{"cpu,cpuacct/cpu.cfs_quota_us", "200000\n"}, {"cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
     2},
    {"version 1, the lowest quota above it",
     "4:cpu:/a/b\n",
     {{"/", "cpu", "cpu"}},
     {{"cpu/a/cpu.cfs_quota_us", "300000\n"},
      {"cpu/a/cpu.cfs_period_us", "100000\n"},
      {"cpu/a/b/cpu.cfs_quota_us", "-1\n"},
      {"cpu/a/b/cpu.cfs_period_us", "100000\n"}},
     3},
    {"version 1 without a quota",
     "4:cpuacct,cpu:/a\n",
     {{"/", "cpuacct,cpu", "cpuacct,cpu"}},
     {{"cpuacct,cpu/a/cpu.cfs_quota_us", "-1\n"}, {"cpuacct,cpu/a/cpu.cfs_period_us", "100000\n"}},
     std::nullopt},
    {"version 1's CPU controller beside the unified hierarchy",
     "1:cpu:/a\n0::/a\n",
     {{"/", "cpu", "cpu"}, {"/", "unified"}},
     {{"cpu/a/cpu.cfs_quota_us", "300000\n"},
      {"cpu/a/cpu.cfs_period_us", "100000\n"},
      {"unified/a/cpu.max", "100000 100000\n"}},
     3},
    {"a controller that is not the CPU's",
     "3:cpuset:/a\n0::/a\n",
     {{"/", "cpuset", "cpuset"}, kUnified},
     {{"cpuset/a/cpu.cfs_quota_us", "300000\n"},
      {"cpuset/a/cpu.cfs_period_us", "100000\n"},
      {"a/cpu.max", "100000 100000\n"}},
     1},
};

void WriteFiles(const std::filesystem::path& inRoot, const Layout& inLayout)
{
    for (const auto& [path, bytes] : inLayout.mFiles)
        Testing::WriteFile(inRoot / path, bytes);
}

/// As the kernel writes a path in the list of mounts, where a blank would end the field.
std::string EscapeBlanks(const std::string& inPath)
{
    std::string escaped;
    for (const char character : inPath)
        escaped += character == ' ' ? std::string("\\040") : std::string(1, character);
    return escaped;
}

/// The process's mount list, with the file system's root among the cgroups' mounts.
std::string WriteMountInfo(const std::filesystem::path& inRoot, const Layout& inLayout)
{
    std::string lines = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
    int id = 30;
    for (const Mount& mount : inLayout.mMounts)
    {
        // Joining an empty path would leave a slash at the end, so an empty mAt takes the folder
        // as it is.
        const std::filesystem::path at = *mount.mAt ? inRoot / mount.mAt : inRoot;
        // Version 1 names its controllers among the options at the end of the line; the unified
        // hierarchy is told by its type, cgroup2.
        const std::string type = mount.mControllers ? std::string("cgroup cgroup rw,") + mount.mControllers
                                                    : std::string("cgroup2 cgroup2 rw,nsdelegate");
        lines += std::to_string(id) + " 22 0:" + std::to_string(id) + " " + EscapeBlanks(mount.mRoot) + " " +
                 EscapeBlanks(at) + " rw,nosuid,nodev,noexec,relatime shared:9 - " + type + "\n";
        ++id;
    }
    return Testing::WriteFile(inRoot / ".mountinfo", lines);
}

TEST(CpuQuota, IsTheLowestOfTheProcesssCgroupAndOfItsParentsThatTheMountsShowInEitherVersion)
{
    for (const Layout& layout : kLayouts)
    {
        const Testing::TemporaryFolder root;
        WriteFiles(root.Path(), layout);
        const std::string list = Testing::WriteFile(root / ".cgroup", layout.mCgroupList);
        EXPECT_EQ(CountQuotaCores(list, WriteMountInfo(root.Path(), layout)), layout.mQuotaCores) << layout.mName;
    }
    // Lists that cannot be read mean no quota, not an error.
    EXPECT_EQ(CountQuotaCores("/no/list", "/no/mounts"), std::nullopt);
}

// The highest exit status. No count is mistaken for it, as the test first narrows the process to
// four cores.
constexpr int kNotIsolated = 255;

/// In a child that has the layout for its own cgroup list, mount list and cgroup files.
int CountUsableCoresUnder(const Layout& inLayout)
{
    constexpr const char* kCgroupRoot = "/sys/fs/cgroup";
    const pid_t child = fork();
    if (child == 0)
    {
        // The order matters: the child first gets a mount namespace of its own, then its mounts
        // are made private, without which later ones could spread to the parent's. The tmpfs gives
        // an empty cgroup folder to write in.
        const bool isolated = unshare(CLONE_NEWNS) == 0 &&
                              mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                              mount("tmpfs", kCgroupRoot, "tmpfs", 0, nullptr) == 0;
        if (!isolated)
            _exit(kNotIsolated);
        WriteFiles(kCgroupRoot, inLayout);
        const std::string list = Testing::WriteFile(std::string(kCgroupRoot) + "/.cgroup", inLayout.mCgroupList);
        const std::string mounts = WriteMountInfo(kCgroupRoot, inLayout);
        // Comes once both files are written. /proc/self is the child here, so CountUsableCores
        // meets the layout's lists at the usual paths.
        if (mount(list.c_str(), "/proc/self/cgroup", nullptr, MS_BIND, nullptr) != 0 ||
            mount(mounts.c_str(), "/proc/self/mountinfo", nullptr, MS_BIND, nullptr) != 0)
            _exit(kNotIsolated);
        // _exit leaves without running the exit handlers or flushing the buffers copied from the
        // parent.
        _exit(static_cast<int>(CountUsableCores()));
    }
    int status = 0;
    // A child that was not started or was killed gives -1, which matches no expected count, so the
    // test fails instead of being skipped.
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Needs a process in which no pool has been sized yet.
TEST(CPUBoundExecutor, FollowsTheQuotaOfTheCgroup)
{
    // Before the forks, as the children inherit the narrowing. With four cores, a quota of 1000 or
    // none gives 4, and one of 3 gives 3.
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
