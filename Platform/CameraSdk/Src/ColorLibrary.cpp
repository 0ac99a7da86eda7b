#include "ColorLibrary.h"

#include "Numbers.h"

#include "velacore/FaultInjection.h"
#include "velacore/Immortal.h"

#include <OpenColorIO/OpenColorIO.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace R3DSDK {
namespace {

namespace OCIO = OCIO_NAMESPACE;

/// For a file that is more, or less, than one 3D table.
constexpr int kResampledSize = 65;
/// OpenColorIO refuses a power of 0.
constexpr double kSmallestPower = 1e-3;

struct TableLimit
{
    std::string_view mKeyword;
    std::uint64_t mLargestSize;
    int mDimensions;
};

/// What OpenColorIO's .cube reader takes. It reads a larger table whole before it says so, and then lets every other
/// reader try the file.
constexpr TableLimit kTableLimits[] = {{"LUT_1D_SIZE", 1 << 20, 1}, {"LUT_3D_SIZE", 129, 3}};
constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kEntryStarts = "0123456789+-.";

/// OpenColorIO's static objects are destroyed at exit, when a worker may still be decoding. The exit waits for the
/// calls that are under way and shuts out later ones. The mutex guards only the count, so that a CDL is applied while
/// a large file is being read.
struct Library
{
    Library()
    {
        // The cache would keep a processor for every position of a slider.
        mConfig->setProcessorCacheFlags(OCIO::PROCESSOR_CACHE_OFF);
        std::atexit([] { velacore::Immortal<Library>().Close(); });
    }

    /// With a context that has no variables, a "$" in a path stands for itself.
    OCIO::ConstProcessorRcPtr MakeProcessor(const OCIO::ConstTransformRcPtr& inTransform) const
    {
        return mConfig->getProcessor(OCIO::Context::Create(), inTransform, OCIO::TRANSFORM_DIR_FORWARD);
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
std::optional<std::invoke_result_t<Work, const Library&>> UseLibrary(Work inWork)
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

std::string_view Trim(std::string_view inText)
{
    const std::size_t first = inText.find_first_not_of(kBlanks);
    return first == inText.npos ? std::string_view()
                                : inText.substr(first, inText.find_last_not_of(kBlanks) + 1 - first);
}

bool EqualsIgnoringCase(std::string_view inLeft, std::string_view inRight)
{
    const auto lower = [](unsigned char inLetter) { return std::tolower(inLetter); };
    return std::ranges::equal(inLeft, inRight, {}, lower, lower);
}

/// An entry begins with a number; the header has keywords, comments and blank lines.
bool IsEntry(std::string_view inLine)
{
    return !inLine.empty() && kEntryStarts.find(inLine.front()) != kEntryStarts.npos;
}

/// The line up to the next line feed, which is taken off the rest.
std::string_view TakeLine(std::string_view& ioRest)
{
    const std::size_t end = std::min(ioRest.find('\n'), ioRest.size());
    const std::string_view line = ioRest.substr(0, end);
    ioRest.remove_prefix(std::min(end + 1, ioRest.size()));
    return line;
}

/// What a line says of a table's size: no table for another line, no size for one that is no whole number.
struct SizeDeclaration
{
    const TableLimit* mTable = nullptr;
    std::optional<std::uint64_t> mSize;
};

SizeDeclaration ParseSizeDeclaration(std::string_view inLine)
{
    const std::size_t keywordEnd = std::min(inLine.find_first_of(kBlanks), inLine.size());
    const std::string_view keyword = inLine.substr(0, keywordEnd);
    const auto table = std::ranges::find_if(
        kTableLimits, [&](const TableLimit& inLimit) { return EqualsIgnoringCase(keyword, inLimit.mKeyword); });
    if (table == std::end(kTableLimits))
        return {};
    std::uint64_t size = 0;
    return {table, ParseValue(Trim(inLine.substr(keywordEnd)), size) ? std::optional(size) : std::nullopt};
}

/// A line that declares no size fits.
bool FitsTheLimits(std::string_view inLine)
{
    const SizeDeclaration declaration = ParseSizeDeclaration(inLine);
    return !declaration.mTable || (declaration.mSize && *declaration.mSize <= declaration.mTable->mLargestSize);
}

/// The rows that a line declares: a side's worth for a 1D table, its cube for a 3D one, none for other lines.
std::uint64_t CountDeclaredRows(std::string_view inLine)
{
    const SizeDeclaration declaration = ParseSizeDeclaration(inLine);
    if (!declaration.mTable || !declaration.mSize)
        return 0;
    std::uint64_t rows = 1;
    for (int dimension = 0; dimension < declaration.mTable->mDimensions; ++dimension)
        rows *= *declaration.mSize;
    return rows;
}

bool IsRowOfThreeNumbers(std::string_view inLine)
{
    for (int column = 0; column < 3; ++column)
    {
        inLine = Trim(inLine);
        const std::size_t end = std::min(inLine.find_first_of(kBlanks), inLine.size());
        std::string_view number = inLine.substr(0, end);
        if (number.starts_with('+'))
            number.remove_prefix(1);
        float value = 0;
        if (!ParseValue(number, value))
            return false;
        inLine.remove_prefix(end);
    }
    return Trim(inLine).empty();
}

/// The .cube reader takes no file whose entries are not the rows of three numbers that its sizes declare.
bool HoldsItsWholeTable(std::string_view inText)
{
    std::uint64_t declared = 0;
    std::uint64_t rows = 0;
    for (std::string_view rest = inText; !rest.empty();)
    {
        const std::string_view whole = TakeLine(rest);
        const std::string_view line = Trim(whole.substr(0, whole.find('#')));
        if (!IsEntry(line))
            declared += rows == 0 ? CountDeclaredRows(line) : 0;
        else if (!IsRowOfThreeNumbers(line) || ++rows > declared)
            return false;
    }
    return rows > 0 && rows == declared;
}

std::optional<Lattice> ReadFile(const Library& inLibrary, const std::filesystem::path& inAbsolutePath,
                                std::string_view inText)
{
    if (velacore::debug::ShouldFail("sdk.read-lut") || !HoldsItsWholeTable(inText))
        return std::nullopt;
    // OpenColorIO remembers by its path what a file held, and that it was missing.
    OCIO::ClearAllCaches();
    const OCIO::FileTransformRcPtr file = OCIO::FileTransform::Create();
    file->setSrc(inAbsolutePath.c_str());
    file->setInterpolation(OCIO::INTERP_BEST);
    return Sample(*inLibrary.MakeProcessor(file));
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

bool FitsTheCubeReader(std::string_view inText)
{
    for (std::string_view rest = inText; !rest.empty();)
    {
        const std::string_view line = Trim(TakeLine(rest));
        if (IsEntry(line))
            return true;
        if (!FitsTheLimits(line))
            return false;
    }
    return true;
}

std::optional<Lattice> ReadLattice(const std::filesystem::path& inAbsolutePath, std::string_view inText)
{
    return UseLibrary([&](const Library& inLibrary) { return ReadFile(inLibrary, inAbsolutePath, inText); })
        .value_or(std::nullopt);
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
