#pragma once

#include <filesystem>
#include <optional>

namespace velacore::threads {

/// The cores that the lowest CPU quota of the process's cgroup and of its parents pays for, rounded up, in cgroup
/// version 1 or 2. `inCgroupList` names the process's cgroups as /proc/self/cgroup does, and `inMountInfo` lists the
/// mounts as /proc/self/mountinfo does: the mount of a hierarchy says which of its cgroups is the mount's root and
/// where that is, so only the parents up to that root are seen. Nothing when none of them has a quota, or the files
/// cannot be read. Any thread may call it.
std::optional<unsigned> CountQuotaCores(const std::filesystem::path& inCgroupList,
                                        const std::filesystem::path& inMountInfo);

} // namespace velacore::threads
