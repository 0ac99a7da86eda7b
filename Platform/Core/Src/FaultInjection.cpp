#include "velacore/FaultInjection.h"

#include "velacore/Immortal.h"

#include <memory>
#include <mutex>

namespace velacore::debug {
namespace {

struct Faults
{
    std::mutex mMutex;
    std::shared_ptr<const FaultHook> mHook;
};

} // namespace

void SetFaultHook(FaultHook inHook)
{
    auto hook = inHook ? std::make_shared<const FaultHook>(std::move(inHook)) : nullptr;
    Faults& faults = Immortal<Faults>();
    const std::lock_guard lock(faults.mMutex);
    faults.mHook.swap(hook);
}

bool ShouldFail(std::string_view inSite)
{
    Faults& faults = Immortal<Faults>();
    std::unique_lock lock(faults.mMutex);
    const auto hook = faults.mHook;
    lock.unlock();
    return hook && (*hook)(inSite);
}

} // namespace velacore::debug
