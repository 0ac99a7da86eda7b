#include "Support/Cores.h"

#include <sched.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

namespace Testing {

unsigned NarrowToCores(unsigned inCount)
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        throw std::runtime_error("the CPUs of this thread cannot be read");
    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);
    for (int cpu = 0; cpu < CPU_SETSIZE && static_cast<unsigned>(CPU_COUNT(&narrowed)) < inCount; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            CPU_SET(cpu, &narrowed);
    if (sched_setaffinity(0, sizeof narrowed, &narrowed) != 0)
        throw std::runtime_error("the CPUs of this thread cannot be narrowed");

    // A sanitizer starts a thread of its own beside the first that the program starts; that one is not to be counted.
    std::thread([] {}).join();
    return static_cast<unsigned>(CPU_COUNT(&narrowed));
}

int CountThreads()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

} // namespace Testing
