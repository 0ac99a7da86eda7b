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
/// Red lies at the even columns of its rows, and blue at the odd ones of its.
constexpr int kRedColumns = 0;
constexpr int kBlueColumns = 1;
/// Sums of each kind of row.
constexpr int kSumRows = 2;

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

/// The sums of neighbouring values, in order.
Ints AddNeighbours(Ints inFirst, Ints inSecond)
{
    return __builtin_shufflevector(inFirst, inSecond, 0, 2, 4, 6) +
           __builtin_shufflevector(inFirst, inSecond, 1, 3, 5, 7);
}

/// For each of four squares, the sum of the values that lie in it, in order.
template <std::size_t kCount>
Ints SumEachSquare(std::array<Ints, kCount> ioValues)
{
    for (std::size_t count = kCount; count > 1; count /= 2)
    {
        for (std::size_t pair = 0; pair < count / 2; ++pair)
            ioValues[pair] = AddNeighbours(ioValues[2 * pair], ioValues[2 * pair + 1]);
    }
    return ioValues[0];
}

/// The widened codes of one colour: those at the even columns, or at the odd ones.
template <int kParity>
Ints GetColour(const std::array<Ints, 2>& inCodes)
{
    return __builtin_shufflevector(inCodes[0], inCodes[1], kParity, kParity + 2, kParity + 4, kParity + 6);
}

/// A row of four squares of a side of so many vectors is read a whole step at a time.
constexpr int GetStepsInFourSquares(int inChunks)
{
    return kLanes * inChunks * kLanes / kCodesPerStep;
}

/// For each of four squares, from the first column of a row: the sum of its codes of one colour, held to their
/// ceilings.
template <int kChunks, int kParity>
Ints SumAcross(const SensorSample* inCodes, SignedCodes inCeilings)
{
    std::array<Ints, GetStepsInFourSquares(kChunks)> colours{};
    for (int step = 0; step < GetStepsInFourSquares(kChunks); ++step)
        colours[step] = GetColour<kParity>(LoadLimited(inCodes + step * kCodesPerStep, inCeilings));
    return SumEachSquare(colours);
}

/// Adds up every other row of four squares, column by column, each code held to the ceiling of its column. With
/// `kAcross`, it also gives for each of those rows what `SumAcross` does. The sums of no more than four steps are held
/// at a time, so that they stay in registers.
template <int kChunks, int kParity, bool kAcross>
void SumFourSquares(const SensorSample* inFirstRow, std::ptrdiff_t inWidth, SignedCodes inCeilings,
                    std::int32_t* outSums, Ints* outAcross)
{
    constexpr int kRows = kChunks * kLanes;
    constexpr int kStepsPerPart = std::min(GetStepsInFourSquares(kChunks), kLanes);
    constexpr int kParts = GetStepsInFourSquares(kChunks) / kStepsPerPart;
    for (int part = 0; part < kParts; ++part)
    {
        const SensorSample* const firstCodes = inFirstRow + part * kStepsPerPart * kCodesPerStep;
        std::array<std::array<Ints, 2>, kStepsPerPart> sums{};
        for (int row = 0; row < kRows; row += 2)
        {
            std::array<Ints, kStepsPerPart> colours{};
            for (int step = 0; step < kStepsPerPart; ++step)
            {
                const std::array<Ints, 2> codes =
                    LoadLimited(firstCodes + row * inWidth + step * kCodesPerStep, inCeilings);
                sums[step] = {sums[step][0] + codes[0], sums[step][1] + codes[1]};
                if constexpr (kAcross)
                    colours[step] = GetColour<kParity>(codes);
            }
            // Each part holds as many of the squares' codes, in order.
            if constexpr (kAcross)
                outAcross[row / 2] =
                    part == 0 ? SumEachSquare(colours) : AddNeighbours(outAcross[row / 2], SumEachSquare(colours));
        }
        for (int step = 0; step < kStepsPerPart; ++step)
            StoreSums(outSums + (part * kStepsPerPart + step) * kCodesPerStep, sums[step]);
    }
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
    // Whole steps are summed, and four squares are read at a time, so the last row has room after it.
    const std::size_t samples =
        static_cast<std::size_t>(mWidth) * std::max(mRead.GetCount(), 0) + kCodesPerStep + kLanes * inSide;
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
/// green; detail that changes down the columns pairs them by rows instead. What parts the greens is a change within a
/// cell of the filter, so which of the pairings holds is told by how much the cells of the square change inside, along
/// and down.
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
    // Each row of sums has the columns that mirroring puts before and after it.
    std::int32_t* redGreen = Reserve(mSums, static_cast<std::size_t>(sumsPerRow) * kSumRows + kLanes) + kLanes;
    std::int32_t* greenBlue = redGreen + sumsPerRow;
    const SignedCodes redCeilings = ToSigned(Alternate(inCeilings, kRed, kGreen));
    const SignedCodes blueCeilings = ToSigned(Alternate(inCeilings, kGreen, kBlue));
    // Down the columns, the row of blue above the square and that of red below it are the neighbours' or mirrored.
    const SensorSample* const blueAbove = GetSamples(mRow * mSide - 1);
    const SensorSample* const redBelow = GetSamples((mRow + 1) * mSide);

    const int squares = mWidth / mSide;
    const float shareOfRed = 4.f / static_cast<float>(mSide * mSide);
    float* const centring = mCentring[0];
    // The number of vectors across a square is known to the loop, so that it is unrolled for each side.
    const auto binLarger = [&](auto inChunks) {
        // Four squares at a time, a vector for each of the four columns that a side's multiple of four repeats: two
        // cells of the filter.
        constexpr int chunks = decltype(inChunks)::value;
        constexpr int side = chunks * kLanes;
        const auto columns = [&](const std::int32_t* inSums, int inSquare, int inChunk) {
            std::array<Floats, kLanes> rows{};
            for (int lane = 0; lane < kLanes; ++lane)
                rows[lane] = ToFloats(LoadSums(inSums + (inSquare + lane) * side + inChunk * kLanes));
            return Transpose(rows);
        };
        // A cell changes along at least as much as the smaller of the changes of red from its column to the next
        // cell's and of blue from the cell before's column to its own: the steps of one colour that span it. Down the
        // columns likewise, by rows. A step between cells, such as the side of an area, does not part the greens.
        const auto changeInCell = [](Floats inRed, Floats inNextRed, Floats inBlueBefore, Floats inBlue) {
            return Min(Abs(inNextRed - inRed), Abs(inBlue - inBlueBefore));
        };
        // What the cells change down the columns is held where the centring goes, till that is known.
        float* const down = centring;
        for (int square = 0; square < squares; square += kLanes)
        {
            const int left = square * side;
            if (!centres)
            {
                SumFourSquares<chunks, kRedColumns, false>(firstRow + left, mWidth, redCeilings, redGreen + left,
                                                           nullptr);
                SumFourSquares<chunks, kBlueColumns, false>(firstRow + mWidth + left, mWidth, blueCeilings,
                                                            greenBlue + left, nullptr);
                continue;
            }
            constexpr int kCells = side / kSquareOfFour;
            // Red at the rows of the cells and of the cell below, blue at those of the cell above and of the cells.
            std::array<Ints, kCells + 1> reds{}, blues{};
            SumFourSquares<chunks, kRedColumns, true>(firstRow + left, mWidth, redCeilings, redGreen + left,
                                                      reds.data());
            SumFourSquares<chunks, kBlueColumns, true>(firstRow + mWidth + left, mWidth, blueCeilings, greenBlue + left,
                                                       blues.data() + 1);
            reds[kCells] = SumAcross<chunks, kRedColumns>(redBelow + left, redCeilings);
            blues[0] = SumAcross<chunks, kBlueColumns>(blueAbove + left, blueCeilings);
            Floats changes{};
            for (int cell = 0; cell < kCells; ++cell)
                changes += changeInCell(ToFloats(reds[cell]), ToFloats(reds[cell + 1]), ToFloats(blues[cell]),
                                        ToFloats(blues[cell + 1]));
            Store(down + square, changes);
        }
        // The columns before and after the row.
        greenBlue[-1] = greenBlue[Reflect(-1, mWidth)];
        redGreen[mWidth] = redGreen[Reflect(mWidth, mWidth)];

        for (int square = 0; square < squares; square += kLanes)
        {
            std::array<Floats, kLanes> redGreenSums{}, greenBlueSums{};
            Floats along{};
            // The column before the square's, and the one after it, are the neighbouring squares' or mirrored.
            std::array<Floats, kLanes> redGreenBefore{}, greenBlueBefore{};
            if (centres)
                greenBlueBefore = columns(greenBlue, square, -1);
            for (int chunk = 0; chunk < chunks; ++chunk)
            {
                const std::array<Floats, kLanes> redGreenColumns = columns(redGreen, square, chunk);
                const std::array<Floats, kLanes> greenBlueColumns = columns(greenBlue, square, chunk);
                for (int lane = 0; lane < kLanes; ++lane)
                {
                    redGreenSums[lane] += redGreenColumns[lane];
                    greenBlueSums[lane] += greenBlueColumns[lane];
                }
                if (!centres)
                    continue;
                if (chunk > 0)
                    along +=
                        changeInCell(redGreenBefore[2], redGreenColumns[0], greenBlueBefore[1], greenBlueBefore[3]);
                along += changeInCell(redGreenColumns[0], redGreenColumns[2], greenBlueBefore[3], greenBlueColumns[1]);
                redGreenBefore = redGreenColumns;
                greenBlueBefore = greenBlueColumns;
            }
            const Floats red = (redGreenSums[0] + redGreenSums[2]) * shareOfRed;
            const Floats redRowGreen = (redGreenSums[1] + redGreenSums[3]) * shareOfRed;
            const Floats blueRowGreen = (greenBlueSums[0] + greenBlueSums[2]) * shareOfRed;
            const Floats blue = (greenBlueSums[1] + greenBlueSums[3]) * shareOfRed;
            means.Set(square, {red, (redRowGreen + blueRowGreen) / 2, blue});
            if (!centres)
                continue;
            const Floats redAfter = columns(redGreen, square, chunks)[0];
            along += changeInCell(redGreenBefore[2], redAfter, greenBlueBefore[1], greenBlueBefore[3]);
            // The measures add up many cells, so that noise and fine detail leave some change either way: squared,
            // the way that changes most counts all the more.
            const Floats downward = Load(down + square);
            Store(centring + square, Centre((redRowGreen - blueRowGreen) / 2, along * along, downward * downward));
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
    return kLanes + RoundUpToStep(mWidth + kLanes * mSide);
}

const SensorSample* Binner::GetSamples(int inRow) const
{
    return mSamples.data() + static_cast<std::size_t>(Reflect(inRow, mHeight) - mRead.mFirst) * mWidth;
}

} // namespace VireoSDK
