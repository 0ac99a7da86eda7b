#include "ColorLibrary.h"

#include "velacore/FaultInjection.h"
#include "velacore/Immortal.h"

#include <OpenColorIO/OpenColorIO.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace VireoSDK {
namespace {

namespace OCIO = OCIO_NAMESPACE;

/// OpenColorIO refuses a power of 0.
constexpr double kSmallestPower = 1e-3;

/// OpenColorIO's static objects are destroyed at exit, when a worker may still be decoding. The exit waits for the
/// calls that are under way and shuts out later ones. Each mutex guards only the count, or one short step.
struct Library
{
    Library()
    {
        // The cache would keep a processor for every position of a slider.
        mConfig->setProcessorCacheFlags(OCIO::PROCESSOR_CACHE_OFF);
        std::atexit([] { velacore::Immortal<Library>().Close(); });
    }

    /// The configuration guards itself, so threads make processors at once.
    OCIO::ConstProcessorRcPtr MakeProcessor(const OCIO::ConstTransformRcPtr& inTransform) const
    {
        return mConfig->getProcessor(OCIO::Context::Create(), inTransform, OCIO::TRANSFORM_DIR_FORWARD);
    }

    /// OpenColorIO reads its optimisation setting from the environment into one string that every thread shares. The
    /// CPU processor that this answers may then be applied on any thread.
    OCIO::ConstCPUProcessorRcPtr GetCPUProcessor(const OCIO::Processor& inProcessor)
    {
        const std::lock_guard lock(mEnvironmentMutex);
        return inProcessor.getOptimizedCPUProcessor(OCIO::OPTIMIZATION_NONE);
    }

    /// False once closed; otherwise the call counts until Leave.
    bool Enter()
    {
        const std::lock_guard lock(mMutex);
        if (mClosed)
            return false;
        ++mCalls;
        return true;
    }

    void Leave()
    {
        const std::lock_guard lock(mMutex);
        if (--mCalls == 0)
            mIdle.notify_all();
    }

    void Close()
    {
        std::unique_lock lock(mMutex);
        mClosed = true;
        mIdle.wait(lock, [&] { return mCalls == 0; });
    }

    std::mutex mMutex;
    std::condition_variable mIdle;
    int mCalls = 0;
    bool mClosed = false;
    std::mutex mEnvironmentMutex;
    OCIO::ConfigRcPtr mConfig = OCIO::Config::CreateRaw()->createEditableCopy();
};

/// One call that the exit waits for, if it was let in.
class LibraryCall
{
public:
    explicit LibraryCall(Library& ioLibrary) : mLibrary(ioLibrary), mAdmitted(ioLibrary.Enter()) {}
    LibraryCall(const LibraryCall&) = delete;
    ~LibraryCall()
    {
        if (mAdmitted)
            mLibrary.Leave();
    }

    explicit operator bool() const { return mAdmitted; }

private:
    Library& mLibrary;
    const bool mAdmitted;
};

template <class Work>
std::optional<std::invoke_result_t<Work, Library&>> UseLibrary(Work inWork)
{
    Library& library = velacore::Immortal<Library>();
    const LibraryCall call(library);
    if (!call || velacore::debug::ShouldFail("sdk.color-library"))
        return std::nullopt;
    try
    {
        return inWork(library);
    }
    catch (const OCIO::Exception&)
    {
        return std::nullopt;
    }
}

void Apply(Library& ioLibrary, const OCIO::Processor& inProcessor, std::span<Color> ioColors)
{
    OCIO::PackedImageDesc image(ioColors.data(), static_cast<long>(ioColors.size()), 1, kChannels);
    ioLibrary.GetCPUProcessor(inProcessor)->apply(image);
}

OCIO::CDLTransformRcPtr MakeSlopeOffsetPower(const Settings& inSettings)
{
    const auto power = [](double inPower) { return std::max(inPower, kSmallestPower); };
    const double values[] = {
        inSettings.mCDLSlopeRed,        inSettings.mCDLSlopeGreen,        inSettings.mCDLSlopeBlue,
        inSettings.mCDLOffsetRed,       inSettings.mCDLOffsetGreen,       inSettings.mCDLOffsetBlue,
        power(inSettings.mCDLPowerRed), power(inSettings.mCDLPowerGreen), power(inSettings.mCDLPowerBlue)};
    OCIO::CDLTransformRcPtr transform = OCIO::CDLTransform::Create();
    transform->setStyle(OCIO::CDL_ASC);
    transform->setSOP(values);
    return transform;
}

} // namespace

std::optional<Matrix> ApplyCdl(const Settings& inSettings, std::span<Color> ioColors)
{
    return UseLibrary([&](Library& ioLibrary) {
        Apply(ioLibrary, *ioLibrary.MakeProcessor(MakeSlopeOffsetPower(inSettings)), ioColors);

        // Without its clamp the saturation is linear, so what it makes of the primaries is its matrix.
        const OCIO::CDLTransformRcPtr saturation = OCIO::CDLTransform::Create();
        saturation->setStyle(OCIO::CDL_NO_CLAMP);
        saturation->setSat(inSettings.mCDLSaturation);
        std::array<Color, kChannels> primaries = kIdentity.mRows;
        Apply(ioLibrary, *ioLibrary.MakeProcessor(saturation), primaries);
        return FromColumns(primaries[kRed], primaries[kGreen], primaries[kBlue]);
    });
}

} // namespace VireoSDK
