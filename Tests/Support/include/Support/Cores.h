#pragma once

namespace Testing {

/// Keeps the calling thread, and the threads that it starts from now on, to the first `inCount` of the CPUs that it
/// may use, and answers how many those are: fewer on a smaller machine. A pool sized earlier keeps its size.
/// Threads that a runtime starts beside the program's first are there afterwards, and not counted as new ones.
unsigned NarrowToCores(unsigned inCount);

/// The threads of this process, as the kernel lists them.
int CountThreads();

} // namespace Testing
