#include "ColorLibrary.h"

#include "velacore/Immortal.h"

#include <OpenColorIO/OpenColorIO.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace R3DSDK {
namespace {

namespace OCIO = OCIO_NAMESPACE;

/// For a file that is more, or less, than one 3D table.
constexpr int kResampledSize = 65;
/// OpenColorIO refuses a power of 0.
constexpr double kSmallestPower = 1e-3;

/// OpenColorIO's static objects are destroyed at exit, when a worker may still be decoding. The exit waits for the
/// call that is under way and shuts out later ones.
struct Library
{
    Library()
    {
        // The cache would keep a processor for every position of a slider.
        mConfig->setProcessorCacheFlags(OCIO::PROCESSOR_CACHE_OFF);
        std::atexit([] {
            Library& library = velacore::Immortal<Library>();
            const std::lock_guard lock(library.mMutex);
            library.mClosed = true;
        });
    }

    /// With a context that has no variables, a "$" in a path stands for itself.
    OCIO::ConstProcessorRcPtr MakeProcessor(const OCIO::ConstTransformRcPtr& inTransform) const
    {
        return mConfig->getProcessor(OCIO::Context::Create(), inTransform, OCIO::TRANSFORM_DIR_FORWARD);
    }

    std::mutex mMutex;
    bool mClosed = false;
    OCIO::ConfigRcPtr mConfig = OCIO::Config::CreateRaw()->createEditableCopy();
};

template <class Work>
std::optional<std::invoke_result_t<Work, const Library&>> UseLibrary(Work inWork)
{
    Library& library = velacore::Immortal<Library>();
    const std::lock_guard lock(library.mMutex);
    if (library.mClosed)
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

void Apply(const OCIO::Processor& inProcessor, std::span<Color> ioColors)
{
    OCIO::PackedImageDesc image(ioColors.data(), static_cast<long>(ioColors.size()), 1, kChannels);
    inProcessor.getOptimizedCPUProcessor(OCIO::OPTIMIZATION_NONE)->apply(image);
}

/// A plain 3D table is sampled at its own nodes, which loses nothing.
int ChooseLatticeSize(const OCIO::Processor& inProcessor)
{
    const OCIO::GroupTransformRcPtr steps = inProcessor.createGroupTransform();
    const auto table =
        steps->getNumTransforms() == 1 ? OCIO::DynamicPtrCast<OCIO::Lut3DTransform>(steps->getTransform(0)) : nullptr;
    return table && table->getGridSize() >= 2 ? static_cast<int>(table->getGridSize()) : kResampledSize;
}

Lattice Sample(const OCIO::Processor& inProcessor)
{
    const int size = ChooseLatticeSize(inProcessor);
    const auto level = [&](int inIndex) { return static_cast<float>(inIndex % size) / static_cast<float>(size - 1); };
    std::vector<Color> colors(static_cast<std::size_t>(size) * size * size);
    for (int node = 0; node < std::ssize(colors); ++node)
        colors[node] = {level(node), level(node / size), level(node / size / size)};
    Apply(inProcessor, colors);

    Lattice lattice{size, std::vector<Floats>(colors.size())};
    std::transform(colors.begin(), colors.end(), lattice.mNodes.begin(), [](const Color& inColor) {
        return Clamp(Floats{inColor[kRed], inColor[kGreen], inColor[kBlue], 0});
    });
    return lattice;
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

std::optional<Lattice> ReadLattice(const std::filesystem::path& inAbsolutePath)
{
    return UseLibrary([&](const Library& inLibrary) {
        // OpenColorIO remembers by its path what a file held, and that it was missing.
        OCIO::ClearAllCaches();
        const OCIO::FileTransformRcPtr file = OCIO::FileTransform::Create();
        file->setSrc(inAbsolutePath.c_str());
        file->setInterpolation(OCIO::INTERP_BEST);
        return Sample(*inLibrary.MakeProcessor(file));
    });
}

std::optional<Matrix> ApplyCdl(const Settings& inSettings, std::span<Color> ioColors)
{
    return UseLibrary([&](const Library& inLibrary) {
        Apply(*inLibrary.MakeProcessor(MakeSlopeOffsetPower(inSettings)), ioColors);

        // Without its clamp the saturation is linear, so what it makes of the primaries is its matrix.
        const OCIO::CDLTransformRcPtr saturation = OCIO::CDLTransform::Create();
        saturation->setStyle(OCIO::CDL_NO_CLAMP);
        saturation->setSat(inSettings.mCDLSaturation);
        std::array<Color, kChannels> primaries = kIdentity.mRows;
        Apply(*inLibrary.MakeProcessor(saturation), primaries);
        return FromColumns(primaries[kRed], primaries[kGreen], primaries[kBlue]);
    });
}

} // namespace R3DSDK
