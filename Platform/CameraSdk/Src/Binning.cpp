#include "Binning.h"

#include <bit>
#include <type_traits>

namespace VireoSDK {
namespace {

constexpr int kFirstMeans = 0;
constexpr int kSecondMeans = 1;
constexpr int kSquareOfFour = 2;
/// How far beyond its rows a square of four looks: to the next sample of each colour.
constexpr int kReachBeyond = kSquareOfFour;
/// Sums of each kind of row and what they change by.
constexpr int kSumRows = 4;

/// Codes are held to their ceilings while they are 16 bits wide, eight at a time, and summed as two vectors of four.
constexpr int kCodesPerStep = 2 * kLanes;
using Codes = SensorSample __attribute__((vector_size(kCodesPerStep * sizeof(SensorSample))));
using SignedCodes = std::int16_t __attribute__((vector_size(kCodesPerStep * sizeof(std::int16_t))));
constexpr SensorSample kSignBit = 0x8000;

Ints LoadSums(const std::int32_t* inSums)
{
    Ints sums;
    std::memcpy(&sums, inSums, sizeof sums);
    return sums;
}

int RoundUpToStep(int inCount)
{
    return (inCount + kCodesPerStep - 1) / kCodesPerStep * kCodesPerStep;
}

/// With the top bit flipped, codes keep their order as signed numbers, whose minimum every processor has.
SignedCodes ToSigned(Codes inCodes)
{
    return std::bit_cast<SignedCodes>(inCodes ^ kSignBit);
}

Codes Limit(Codes inCodes, SignedCodes inCeilings)
{
    const SignedCodes codes = ToSigned(inCodes);
    return std::bit_cast<Codes>(codes < inCeilings ? codes : inCeilings) ^ kSignBit;
}

/// What a row of codes does besides adding to the sums: nothing, keep its codes, or leave what it holds over those
/// kept.
enum class Change
{
    kNone,
    kKeep,
    kCompare,
    kCompareWithSums, ///< Where the sums hold only the row that would be kept.
};

/// Eight codes, held to their ceilings and widened by interleaving them with zeros, as two vectors.
std::array<Ints, 2> LoadLimited(const SensorSample* inCodes, SignedCodes inCeilings)
{
    static_assert(std::endian::native == std::endian::little, "a code and a zero after it make a 32-bit code");
    Codes codes;
    std::memcpy(&codes, inCodes, sizeof codes);
    const Codes limited = Limit(codes, inCeilings);
    return {std::bit_cast<Ints>(__builtin_shufflevector(limited, Codes{}, 0, 8, 1, 9, 2, 10, 3, 11)),
            std::bit_cast<Ints>(__builtin_shufflevector(limited, Codes{}, 4, 12, 5, 13, 6, 14, 7, 15))};
}

/// A vector at a time: a copy of the pair as a whole goes through the stack.
void StoreSums(std::int32_t* outSums, const std::array<Ints, 2>& inSums)
{
    std::memcpy(outSums, &inSums[0], sizeof inSums[0]);
    std::memcpy(outSums + kLanes, &inSums[1], sizeof inSums[1]);
}

/// Adds eight limited codes to two vectors of sums. The first row has no sums to add to.
template <bool kFirst, Change kChange = Change::kNone>
void AddLimited(const SensorSample* inCodes, SignedCodes inCeilings, std::int32_t* ioSums,
                std::int32_t* ioChanges = nullptr)
{
    const std::array<Ints, 2> limited = LoadLimited(inCodes, inCeilings);
    // Loaded before anything is stored, since the compiler cannot tell the changes from the sums.
    std::array<Ints, 2> sums{};
    if constexpr (!kFirst)
        sums = {LoadSums(ioSums), LoadSums(ioSums + kLanes)};
    if constexpr (kChange == Change::kKeep)
        StoreSums(ioChanges, limited);
    if constexpr (kChange == Change::kCompare)
        StoreSums(ioChanges, {limited[0] - LoadSums(ioChanges), limited[1] - LoadSums(ioChanges + kLanes)});
    if constexpr (kChange == Change::kCompareWithSums)
        StoreSums(ioChanges, {limited[0] - sums[0], limited[1] - sums[1]});
    StoreSums(ioSums, {limited[0] + sums[0], limited[1] + sums[1]});
}

/// Adds up every other row, column by column, each code held to the ceiling of its column. Whole steps are summed.
/// With `outChanges` and more than one row, it also gives what the last of them holds over the first.
void SumAlternateRows(const SensorSample* inFirstRow, int inWidth, int inRows, Codes inCeilings, std::int32_t* outSums,
                      std::int32_t* outChanges)
{
    const SignedCodes ceilings = ToSigned(inCeilings);
    const std::ptrdiff_t lastRow = inRows - 2;
    const bool changes = outChanges && lastRow > 0;
    // With two rows, the first is all that the sums hold when the second comes.
    const bool keeps = changes && lastRow > 2;
    if (keeps)
    {
        for (int x = 0; x < inWidth; x += kCodesPerStep)
            AddLimited<true, Change::kKeep>(inFirstRow + x, ceilings, outSums + x, outChanges + x);
    }
    else
    {
        for (int x = 0; x < inWidth; x += kCodesPerStep)
            AddLimited<true>(inFirstRow + x, ceilings, outSums + x);
    }
    for (std::ptrdiff_t row = 2; row < inRows; row += 2)
    {
        const SensorSample* codes = inFirstRow + row * inWidth;
        if (changes && row == lastRow && keeps)
        {
            for (int x = 0; x < inWidth; x += kCodesPerStep)
                AddLimited<false, Change::kCompare>(codes + x, ceilings, outSums + x, outChanges + x);
            continue;
        }
        if (changes && row == lastRow)
        {
            for (int x = 0; x < inWidth; x += kCodesPerStep)
                AddLimited<false, Change::kCompareWithSums>(codes + x, ceilings, outSums + x, outChanges + x);
            continue;
        }
        for (int x = 0; x < inWidth; x += kCodesPerStep)
            AddLimited<false>(codes + x, ceilings, outSums + x);
    }
}

/// The ceilings of the colours in a row of one kind, as its codes alternate.
Codes Alternate(const Ceilings& inCeilings, int inEven, int inOdd)
{
    const SensorSample even = inCeilings[inEven], odd = inCeilings[inOdd];
    return Codes{even, odd, even, odd, even, odd, even, odd};
}

/// Eight codes of a row held to their ceilings, as four pairs: in each 32-bit lane an even column's code, and above it
/// the odd one's.
Ints LoadPairs(const SensorSample* inCodes, SignedCodes inCeilings)
{
    Codes codes;
    std::memcpy(&codes, inCodes, sizeof codes);
    return std::bit_cast<Ints>(Limit(codes, inCeilings));
}

Floats GetEven(Ints inPairs)
{
    constexpr std::int32_t kLowCode = 0xFFFF;
    return ToFloats(inPairs & kLowCode);
}

Floats GetOdd(Ints inPairs)
{
    using UnsignedInts = std::uint32_t __attribute__((vector_size(sizeof(Ints))));
    constexpr int kCodeBits = 16;
    return ToFloats(std::bit_cast<Ints>(std::bit_cast<UnsignedInts>(inPairs) >> kCodeBits));
}

/// What red lacks for the centre of a square, from what one green holds over the other and how much the square
/// changes along the rows and down the columns.
Floats Centre(Floats inGreensApart, Floats inAlong, Floats inDown)
{
    // 1 where the picture changes only along the rows, -1 where only down the columns.
    const Floats pairing = (inAlong - inDown) / Max(inAlong + inDown, Splat(1));
    return inGreensApart * pairing;
}

} // namespace

int GetDivisor(SdkDecodeMode inMode)
{
    switch (inMode)
    {
    case SdkDecodeMode::FullPremium:
        return 1;
    case SdkDecodeMode::HalfPremium:
    case SdkDecodeMode::HalfGood:
        return 2;
    case SdkDecodeMode::QuarterGood:
        return 4;
    case SdkDecodeMode::EighthGood:
        return 8;
    case SdkDecodeMode::SixteenthGood:
        return 16;
    }
    return 0;
}

bool Binner::Read(const Exposure& inExposure, int inSide, Rows inRows)
{
    mWidth = inExposure.GetWidth();
    mHeight = inExposure.GetHeight();
    mSide = inSide;
    // Squares of four look at the rows beyond them, mirrored outside the sensor.
    mRead = Rows{inRows.mFirst * inSide, inRows.mEnd * inSide}.Widen(kReachBeyond).LimitTo(mHeight);
    // Whole steps are summed, so the last row has room after it.
    const std::size_t samples = static_cast<std::size_t>(mWidth) * std::max(mRead.GetCount(), 0) + kCodesPerStep;
    mMeans.Shape(mWidth / inSide, {kFirstMeans, kSecondMeans + 1});
    mCentring.Shape(mWidth / inSide, {0, 1});
    return inRows.GetCount() <= 0 || inExposure.ReadRows(mRead.mFirst, mRead.GetCount(), Reserve(mSamples, samples));
}

PixelRow Binner::Bin(int inRow, const Ceilings& inCeilings)
{
    mRow = inRow;
    return Average(inCeilings, kFirstMeans);
}

PixelRow Binner::BinAgain(const Ceilings& inCeilings)
{
    return Average(inCeilings, kSecondMeans);
}

/// Detail that changes along the rows is held alike by red and the green in its columns, and by blue and the other
/// green; detail that changes down the columns pairs them by rows instead. Which of the pairings holds is told by how
/// much red and blue change from the first of their samples in the square to the last, along and down.
PixelRow Binner::Average(const Ceilings& inCeilings, int inMeans)
{
    const bool centres = inMeans == kFirstMeans;
    const PixelRow means = mMeans[inMeans];
    if (mSide == kSquareOfFour)
    {
        if (centres)
            BinSquaresOfFour<true>(inCeilings, means);
        else
            BinSquaresOfFour<false>(inCeilings, means);
        return means;
    }

    const SensorSample* firstRow = GetSamples(mRow * mSide);
    const int sumsPerRow = GetSumsPerRow();
    std::int32_t* redGreen = Reserve(mSums, static_cast<std::size_t>(sumsPerRow) * kSumRows);
    std::int32_t* greenBlue = redGreen + sumsPerRow;
    std::int32_t* redDown = greenBlue + sumsPerRow;
    std::int32_t* blueDown = redDown + sumsPerRow;
    const Codes redCeilings = Alternate(inCeilings, kRed, kGreen), blueCeilings = Alternate(inCeilings, kGreen, kBlue);
    SumAlternateRows(firstRow, mWidth, mSide, redCeilings, redGreen, centres ? redDown : nullptr);
    SumAlternateRows(firstRow + mWidth, mWidth, mSide, blueCeilings, greenBlue, centres ? blueDown : nullptr);

    const int squares = mWidth / mSide;
    const float shareOfRed = 4.f / static_cast<float>(mSide * mSide);
    float* const centring = mCentring[0];
    // The number of vectors across a square is known to the loop, so that it is unrolled for each side.
    const auto binLarger = [&](auto inChunks) {
        // Four squares at a time, a vector for each of the four columns that a side's multiple of four repeats.
        const int chunks = inChunks;
        const int side = chunks * kLanes;
        const auto columns = [&](const std::int32_t* inSums, int inSquare, int inChunk) {
            std::array<Floats, kLanes> rows{};
            for (int lane = 0; lane < kLanes; ++lane)
                rows[lane] = ToFloats(LoadSums(inSums + (inSquare + lane) * side + inChunk * kLanes));
            return Transpose(rows);
        };
        for (int square = 0; square < squares; square += kLanes)
        {
            std::array<Floats, kLanes> redGreenSums{}, greenBlueSums{}, redDownSums{}, blueDownSums{};
            std::array<Floats, kLanes> firstRedGreen{}, firstGreenBlue{}, lastRedGreen{}, lastGreenBlue{};
            for (int chunk = 0; chunk < chunks; ++chunk)
            {
                lastRedGreen = columns(redGreen, square, chunk);
                lastGreenBlue = columns(greenBlue, square, chunk);
                if (chunk == 0)
                    firstRedGreen = lastRedGreen, firstGreenBlue = lastGreenBlue;
                for (int lane = 0; lane < kLanes; ++lane)
                {
                    redGreenSums[lane] += lastRedGreen[lane];
                    greenBlueSums[lane] += lastGreenBlue[lane];
                }
                if (!centres)
                    continue;
                const std::array<Floats, kLanes> redDownColumns = columns(redDown, square, chunk);
                const std::array<Floats, kLanes> blueDownColumns = columns(blueDown, square, chunk);
                for (int lane = 0; lane < kLanes; ++lane)
                {
                    redDownSums[lane] += redDownColumns[lane];
                    blueDownSums[lane] += blueDownColumns[lane];
                }
            }
            const Floats red = (redGreenSums[0] + redGreenSums[2]) * shareOfRed;
            const Floats redRowGreen = (redGreenSums[1] + redGreenSums[3]) * shareOfRed;
            const Floats blueRowGreen = (greenBlueSums[0] + greenBlueSums[2]) * shareOfRed;
            const Floats blue = (greenBlueSums[1] + greenBlueSums[3]) * shareOfRed;
            means.Set(square, {red, (redRowGreen + blueRowGreen) / 2, blue});
            if (!centres)
                continue;
            // From the first sample of red and blue in the square to the last, along and down.
            const Floats along = Abs(lastRedGreen[2] - firstRedGreen[0]) + Abs(lastGreenBlue[3] - firstGreenBlue[1]);
            const Floats down = Abs(redDownSums[0] + redDownSums[2]) + Abs(blueDownSums[1] + blueDownSums[3]);
            Store(centring + square, Centre((redRowGreen - blueRowGreen) / 2, along, down));
        }
    };
    // Sides of 4, 8 and 16: the divisors that are not 2.
    switch (mSide / kLanes)
    {
    case 1:
        binLarger(std::integral_constant<int, 1>{});
        break;
    case 2:
        binLarger(std::integral_constant<int, 2>{});
        break;
    case 4:
        binLarger(std::integral_constant<int, 4>{});
        break;
    }
    return means;
}

/// A square of four holds one sample of each colour, and the change is looked for from it to the next sample of its
/// colour on either side, along and down: an edge along one side would seem to be detail, so the quieter side counts.
/// Four squares at a time, the first and last of a row too: their neighbours along it are mirrored beside it.
template <bool kCentres>
void Binner::BinSquaresOfFour(const Ceilings& inCeilings, const PixelRow& outMeans)
{
    const SignedCodes redCeilings = ToSigned(Alternate(inCeilings, kRed, kGreen));
    const SignedCodes blueCeilings = ToSigned(Alternate(inCeilings, kGreen, kBlue));
    const int top = mRow * kSquareOfFour;
    const SensorSample* const reds = kCentres ? MirrorAlong(top) : GetSamples(top);
    const SensorSample* const blues = kCentres ? MirrorAlong(top + 1) : GetSamples(top + 1);
    const SensorSample* const redsAbove = GetSamples(top - kReachBeyond);
    const SensorSample* const bluesAbove = GetSamples(top + 1 - kReachBeyond);
    const SensorSample* const redsBelow = GetSamples(top + kReachBeyond);
    const SensorSample* const bluesBelow = GetSamples(top + 1 + kReachBeyond);
    float* const centring = mCentring[0];
    const auto change = [](Floats inFrom, Floats inTo) { return Abs(inTo - inFrom); };
    const int squares = mWidth / kSquareOfFour;
    for (int square = 0; square < squares; square += kLanes)
    {
        const int left = square * kSquareOfFour;
        const Ints redPairs = LoadPairs(reds + left, redCeilings), bluePairs = LoadPairs(blues + left, blueCeilings);
        const Floats red = GetEven(redPairs), redRowGreen = GetOdd(redPairs);
        const Floats blueRowGreen = GetEven(bluePairs), blue = GetOdd(bluePairs);
        outMeans.Set(square, {red, (redRowGreen + blueRowGreen) / 2, blue});
        if constexpr (!kCentres)
            continue;
        const auto redAt = [&](const SensorSample* inRow, int inColumn) {
            return GetEven(LoadPairs(inRow + inColumn, redCeilings));
        };
        const auto blueAt = [&](const SensorSample* inRow, int inColumn) {
            return GetOdd(LoadPairs(inRow + inColumn, blueCeilings));
        };
        const Floats before =
            change(redAt(reds, left - kSquareOfFour), red) + change(blueAt(blues, left - kSquareOfFour), blue);
        const Floats after =
            change(red, redAt(reds, left + kSquareOfFour)) + change(blue, blueAt(blues, left + kSquareOfFour));
        const Floats above = change(redAt(redsAbove, left), red) + change(blueAt(bluesAbove, left), blue);
        const Floats below = change(red, redAt(redsBelow, left)) + change(blue, blueAt(bluesBelow, left));
        Store(centring + square, Centre((redRowGreen - blueRowGreen) / 2, Min(after, before), Min(below, above)));
    }
}

const SensorSample* Binner::MirrorAlong(int inRow)
{
    constexpr int kMargin = kCodesPerStep;
    std::vector<SensorSample>& memory = mMirrored[inRow % kSquareOfFour];
    SensorSample* const row = Reserve(memory, static_cast<std::size_t>(RoundUpToStep(mWidth)) + 2 * kMargin) + kMargin;
    const SensorSample* const samples = GetSamples(inRow);
    std::memcpy(row, samples, mWidth * sizeof *samples);
    for (int column = 1; column <= kReachBeyond; ++column)
    {
        row[-column] = samples[Reflect(-column, mWidth)];
        row[mWidth - 1 + column] = samples[Reflect(mWidth - 1 + column, mWidth)];
    }
    return row;
}

const float* Binner::GetCentring()
{
    return mCentring[0];
}

int Binner::GetSumsPerRow() const
{
    return RoundUpToStep(mWidth + kLanes * mSide);
}

const SensorSample* Binner::GetSamples(int inRow) const
{
    return mSamples.data() + static_cast<std::size_t>(Reflect(inRow, mHeight) - mRead.mFirst) * mWidth;
}

} // namespace VireoSDK
