#include "CubeLattice.h"

#include "CubeText.h"

#include "velacore/FaultInjection.h"

#include <algorithm>
#include <span>

namespace VireoSDK {
namespace {

/// For a file that is more, or less, than one 3D table over the unit cube.
constexpr int kResampledSize = 65;

Floats ToNode(const Color& inColor)
{
    return Floats{inColor[kRed], inColor[kGreen], inColor[kBlue], 0};
}

Floats ToClampedNode(const Color& inColor)
{
    return Clamp(ToNode(inColor));
}

/// One 3D table over the unit cube is what a lattice is, so its nodes are taken as they are.
bool IsPlainTable(const CubeTables& inTables)
{
    return inTables.m1D.mSize == 0 && inTables.m3D.mSize >= 2 && inTables.m3D.mDomain.IsUnit();
}

/// The table's rows as they are; a table of one row becomes two nodes to an edge, all that row.
Lattice MakeLattice(const CubeTable& inTable, Floats (*inToNode)(const Color&))
{
    if (inTable.mSize == 1)
        return {2, std::vector<Floats>(2 * 2 * 2, inToNode(inTable.mRows.front()))};
    Lattice lattice{inTable.mSize, std::vector<Floats>(inTable.mRows.size())};
    std::ranges::transform(inTable.mRows, lattice.mNodes.begin(), inToNode);
    return lattice;
}

/// Moves a table's domain onto 0 to 1, where its entries lie, as a scale and an offset in floats.
class DomainScale
{
public:
    explicit DomainScale(const CubeDomain& inDomain)
    {
        for (int channel = 0; channel < kChannels; ++channel)
        {
            const double scale = 1 / (static_cast<double>(inDomain.mMax[channel]) - inDomain.mMin[channel]);
            mScale[channel] = static_cast<float>(scale);
            mOffset[channel] = static_cast<float>(-inDomain.mMin[channel] * scale);
        }
    }

    float operator()(int inChannel, float inValue) const { return mScale[inChannel] * inValue + mOffset[inChannel]; }

private:
    Color mScale;
    Color mOffset;
};

/// Each channel through its column of the 1D table, linearly between its rows; inputs outside 0 to 1 take the
/// first or the last row.
void Apply1D(const CubeTable& inTable, std::span<Color> ioColors)
{
    const DomainScale toTable(inTable.mDomain);
    const auto last = static_cast<float>(inTable.mSize - 1);
    for (Color& color : ioColors)
    {
        for (int channel = 0; channel < kChannels; ++channel)
        {
            const float place = std::clamp(toTable(channel, color[channel]) * last, 0.f, last);
            const int below = std::min(static_cast<int>(place), inTable.mSize - 2);
            const float share = place - static_cast<float>(below);
            const float low = inTable.mRows[below][channel];
            color[channel] = low + (inTable.mRows[below + 1][channel] - low) * share;
        }
    }
}

/// The colours through the 3D table, four at a time; inputs outside 0 to 1 are clamped onto its faces. The table's
/// rows are taken outside 0 to 1 too: the colours are clamped only once interpolated.
void Apply3D(const CubeTable& inTable, std::span<Color> ioColors)
{
    const DomainScale toTable(inTable.mDomain);
    const Lattice table = MakeLattice(inTable, ToNode);
    for (std::size_t first = 0; first < ioColors.size(); first += kLanes)
    {
        const std::span<Color> colors = ioColors.subspan(first, std::min<std::size_t>(kLanes, ioColors.size() - first));
        Pixels pixels{};
        for (std::size_t lane = 0; lane < colors.size(); ++lane)
        {
            pixels.mRed[lane] = toTable(kRed, colors[lane][kRed]);
            pixels.mGreen[lane] = toTable(kGreen, colors[lane][kGreen]);
            pixels.mBlue[lane] = toTable(kBlue, colors[lane][kBlue]);
        }
        pixels = table.Apply(Clamp(pixels));
        for (std::size_t lane = 0; lane < colors.size(); ++lane)
            colors[lane] = {pixels.mRed[lane], pixels.mGreen[lane], pixels.mBlue[lane]};
    }
}

/// The 1D table, then the 3D one, each behind its domain, at the nodes of a lattice.
Lattice Resample(const CubeTables& inTables)
{
    constexpr int size = kResampledSize;
    const auto level = [&](int inIndex) { return static_cast<float>(inIndex % size) / static_cast<float>(size - 1); };
    std::vector<Color> colors(static_cast<std::size_t>(size) * size * size);
    for (int node = 0; node < std::ssize(colors); ++node)
        colors[node] = {level(node), level(node / size), level(node / size / size)};
    if (inTables.m1D.mSize)
        Apply1D(inTables.m1D, colors);
    if (inTables.m3D.mSize)
        Apply3D(inTables.m3D, colors);

    Lattice lattice{size, std::vector<Floats>(colors.size())};
    std::ranges::transform(colors, lattice.mNodes.begin(), ToClampedNode);
    return lattice;
}

} // namespace

std::optional<Lattice> ReadLattice(std::string_view inText)
{
    if (velacore::debug::ShouldFail("sdk.read-lut"))
        return std::nullopt;
    const std::optional<CubeTables> tables = ParseCube(inText);
    if (!tables)
        return std::nullopt;
    return IsPlainTable(*tables) ? MakeLattice(tables->m3D, ToClampedNode) : Resample(*tables);
}

} // namespace VireoSDK
