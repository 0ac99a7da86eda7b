#include "ColorLibrary.h"

#include "CubeText.h"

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

/// For a file that is more, or less, than one 3D table over the unit cube.
constexpr int kResampledSize = 65;
/// OpenColorIO refuses a power of 0.
constexpr double kSmallestPower = 1e-3;
/// OpenColorIO's matrices are 4 by 4, with alpha last.
constexpr int kMatrixSide = 4;

/// OpenColorIO's static objects are destroyed at exit, when a worker may still be decoding. The exit waits for the
/// calls that are under way and shuts out later ones. Each mutex guards only the count, or one short step, so that a
/// CDL is applied while a large file is being read.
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
    if (!call)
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

Floats ToNode(const Color& inColor)
{
    return Clamp(Floats{inColor[kRed], inColor[kGreen], inColor[kBlue], 0});
}

Lattice Sample(Library& ioLibrary, const OCIO::Processor& inProcessor)
{
    constexpr int size = kResampledSize;
    const auto level = [&](int inIndex) { return static_cast<float>(inIndex % size) / static_cast<float>(size - 1); };
    std::vector<Color> colors(static_cast<std::size_t>(size) * size * size);
    for (int node = 0; node < std::ssize(colors); ++node)
        colors[node] = {level(node), level(node / size), level(node / size / size)};
    Apply(ioLibrary, inProcessor, colors);

    Lattice lattice{size, std::vector<Floats>(colors.size())};
    std::ranges::transform(colors, lattice.mNodes.begin(), ToNode);
    return lattice;
}

/// One 3D table over the unit cube is what a lattice is. Its nodes are taken as they are, without the library, whose
/// CPU processor for a large table takes long to make, while no other thread may make one.
bool IsPlainTable(const CubeTables& inTables)
{
    return inTables.m1D.mSize == 0 && inTables.m3D.mSize >= 2 && inTables.m3D.mDomain.IsUnit();
}

Lattice TakeNodes(const CubeTable& inTable)
{
    Lattice lattice{inTable.mSize, std::vector<Floats>(inTable.mRows.size())};
    std::ranges::transform(inTable.mRows, lattice.mNodes.begin(), ToNode);
    return lattice;
}

/// Scales the domain onto 0 to 1, where the table's entries lie. A unit domain adds no step.
void AppendDomain(OCIO::GroupTransform& ioSteps, const CubeDomain& inDomain)
{
    if (inDomain.IsUnit())
        return;
    double matrix[kMatrixSide * kMatrixSide] = {};
    double offset[kMatrixSide] = {};
    for (int channel = 0; channel < kMatrixSide; ++channel)
        matrix[channel * (kMatrixSide + 1)] = 1;
    for (int channel = 0; channel < kChannels; ++channel)
    {
        const double scale = 1 / (static_cast<double>(inDomain.mMax[channel]) - inDomain.mMin[channel]);
        matrix[channel * (kMatrixSide + 1)] = scale;
        offset[channel] = -inDomain.mMin[channel] * scale;
    }
    const OCIO::MatrixTransformRcPtr transform = OCIO::MatrixTransform::Create();
    transform->setMatrix(matrix);
    transform->setOffset(offset);
    ioSteps.appendTransform(transform);
}

OCIO::Lut1DTransformRcPtr Make1D(const CubeTable& inTable)
{
    const OCIO::Lut1DTransformRcPtr table = OCIO::Lut1DTransform::Create();
    table->setLength(inTable.mSize);
    for (int index = 0; index < inTable.mSize; ++index)
    {
        const Color& row = inTable.mRows[index];
        table->setValue(index, row[kRed], row[kGreen], row[kBlue]);
    }
    table->setInterpolation(OCIO::INTERP_BEST);
    return table;
}

OCIO::Lut3DTransformRcPtr Make3D(const CubeTable& inTable)
{
    const int size = inTable.mSize;
    const OCIO::Lut3DTransformRcPtr table = OCIO::Lut3DTransform::Create();
    table->setGridSize(size);
    for (int node = 0; node < std::ssize(inTable.mRows); ++node)
    {
        const Color& row = inTable.mRows[node];
        table->setValue(node % size, node / size % size, node / size / size, row[kRed], row[kGreen], row[kBlue]);
    }
    table->setInterpolation(OCIO::INTERP_BEST);
    return table;
}

/// The 1D table, then the 3D one, each behind its domain.
OCIO::GroupTransformRcPtr MakeTables(const CubeTables& inTables)
{
    const OCIO::GroupTransformRcPtr steps = OCIO::GroupTransform::Create();
    if (inTables.m1D.mSize)
    {
        AppendDomain(*steps, inTables.m1D.mDomain);
        steps->appendTransform(Make1D(inTables.m1D));
    }
    if (inTables.m3D.mSize)
    {
        AppendDomain(*steps, inTables.m3D.mDomain);
        steps->appendTransform(Make3D(inTables.m3D));
    }
    return steps;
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

std::optional<Lattice> ReadLattice(std::string_view inText)
{
    if (velacore::debug::ShouldFail("sdk.read-lut"))
        return std::nullopt;
    std::optional<CubeTables> tables = ParseCube(inText);
    if (!tables)
        return std::nullopt;
    if (IsPlainTable(*tables))
        return TakeNodes(tables->m3D);
    return UseLibrary([&](Library& ioLibrary) {
        // Each copy of a large table goes as soon as the next is made.
        OCIO::ConstTransformRcPtr steps = MakeTables(*tables);
        tables.reset();
        const OCIO::ConstProcessorRcPtr processor = ioLibrary.MakeProcessor(steps);
        steps.reset();
        return Sample(ioLibrary, *processor);
    });
}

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
