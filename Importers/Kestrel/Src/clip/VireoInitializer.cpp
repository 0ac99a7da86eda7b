/*
 * Runs the SDK's initialisation under a mutex at the first Acquire, keeps its status for later
 * ones, and counts the uses until Release brings them to zero.
 */
#include "VireoInitializer.h"

#include "Media/Halcyon.h"
#include "VireoSDK/Clip.h"
#include "velacore/Diagnostics.h"
#include "velacore/FileUtils.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace {

std::mutex gMutex;
std::optional<int> gKeptStatus; // Doubles as the once flag.
int gUseCount = 0;

} // namespace

int VireoInitializer::Acquire()
{
    const std::lock_guard lock(gMutex);
    if (!gKeptStatus)
        RunInitialization();
    // Reached with a failure status too, so that Acquire also needs its Release; an exception
    // above leaves the count alone.
    ++gUseCount;
    return *gKeptStatus;
}

void VireoInitializer::RunInitialization()
{
    const std::string folder = velacore::UTF16ToUTF8(velacore::filesupport::commondirs::ApplicationModules());
    const std::uint32_t options = HC::IsGPUAccelerationAvailable() ? kSdkOptionsGPU : kSdkOptionsNone;

    const auto start = std::chrono::steady_clock::now();
    gKeptStatus = SdkInitialize(folder.c_str(), options);
    const std::chrono::duration<double, std::milli> time = std::chrono::steady_clock::now() - start;

    VELA_TRACE("VireoInitializer", 7,
               "Vireo SDK Version: " << SdkVersionString() << "\nVireo Init time: " << time.count() << " ms");
}

void VireoInitializer::Release()
{
    const std::lock_guard lock(gMutex);
    // The kept status is not cleared, so no later Acquire initialises again.
    if (--gUseCount == 0)
        SdkFinalize();
}
