#pragma once

#include <filesystem>
#include <optional>

namespace velacore::threads {

/// The cores that the CPU quota of a process's own cgroup pays for, rounded up, in cgroup version 1 or 2.
/// `inCgroupList` names the process's cgroups as /proc/self/cgroup does, and `inCgroupRoot` is where their hierarchies
/// are mounted, as /sys/fs/cgroup is. Nothing when that cgroup has no quota, or its files cannot be read. Any thread
/// may call it.
std::optional<unsigned> CountQuotaCores(const std::filesystem::path& inCgroupList,
                                        const std::filesystem::path& inCgroupRoot);

} // namespace velacore::threads
