#pragma once

/// Initialises the camera SDK once in a process. For any thread.
class VireoInitializer
{
public:
    /// Counts one use and answers the status of the initialisation, 0 for ready. A failure is never retried; only
    /// an exception leaves the next call another attempt.
    static int Acquire();

    /// Gives one use back. The last one finalises the SDK, for good.
    static void Release();

private:
    static void RunInitialization();
};
