#include "CubeText.h"

#include "Numbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace VireoSDK {
namespace {

struct TableLimit
{
    std::string_view mKeyword;
    std::uint64_t mSmallestSize;
    std::uint64_t mLargestSize;
    int mDimensions;
    CubeTable CubeTables::*mTable;
};

/// What OpenColorIO takes, which is what files in use hold.
constexpr TableLimit kTableLimits[] = {{"LUT_1D_SIZE", 2, 1 << 20, 1, &CubeTables::m1D},
                                       {"LUT_3D_SIZE", 1, 129, 3, &CubeTables::m3D}};
constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kNumberStarts = "0123456789+-.";
constexpr char kCommentStart = '#';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kShortestRow = "0 0 0\n";
/// Three numbers with every digit that a float holds ("-1.17549435e-38"), their blanks and a line end take 49 bytes;
/// the rest is room for comments and wider spacing.
constexpr std::uint64_t kMostBytesPerRow = 80;

constexpr std::uint64_t CountMostRows()
{
    std::uint64_t rows = 0;
    for (const TableLimit& limit : kTableLimits)
    {
        std::uint64_t tableRows = 1;
        for (int dimension = 0; dimension < limit.mDimensions; ++dimension)
            tableRows *= limit.mLargestSize;
        rows += tableRows;
    }
    return rows;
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

/// Whether a word is a number as from_chars reads it, "nan" and "inf" among them, whether or not a float holds it.
bool IsNumber(std::string_view inWord)
{
    float number = 0;
    const auto [stop, error] = std::from_chars(inWord.data(), inWord.data() + inWord.size(), number);
    return error != std::errc::invalid_argument && stop == inWord.data() + inWord.size();
}

/// Whether a trimmed line is a row of a table: one that begins with a number. The header has keywords, comments and
/// blank lines; a row of "nan" or "inf" is a broken row, not some writer's keyword.
bool IsRow(std::string_view inLine)
{
    if (inLine.empty())
        return false;
    return kNumberStarts.find(inLine.front()) != kNumberStarts.npos ||
           IsNumber(inLine.substr(0, inLine.find_first_of(kBlanks)));
}

/// The line up to the next line feed, which is taken off the rest.
std::string_view TakeLine(std::string_view& ioRest)
{
    const std::size_t end = std::min(ioRest.find('\n'), ioRest.size());
    const std::string_view line = ioRest.substr(0, end);
    ioRest.remove_prefix(std::min(end + 1, ioRest.size()));
    return line;
}

/// The next word of a trimmed line, which is taken off it and trimmed again.
std::string_view TakeWord(std::string_view& ioLine)
{
    const std::size_t end = std::min(ioLine.find_first_of(kBlanks), ioLine.size());
    const std::string_view word = ioLine.substr(0, end);
    ioLine = Trim(ioLine.substr(end));
    return word;
}

/// For a number that a float cannot hold: whether it is too near 0, rather than too far from it. Its first
/// significant digit then stands after the point, once the exponent has moved it.
bool IsTooNearZero(std::string_view inNumber)
{
    if (inNumber.starts_with('-'))
        inNumber.remove_prefix(1);
    const std::size_t exponentStart = std::min(inNumber.find_first_of("eE"), inNumber.size());
    const std::string_view digits = inNumber.substr(0, exponentStart);
    std::string_view exponentText = inNumber.substr(std::min(exponentStart + 1, inNumber.size()));
    if (exponentText.starts_with('+'))
        exponentText.remove_prefix(1);

    const std::size_t point = std::min(digits.find('.'), digits.size());
    const std::size_t first = std::min(digits.find_first_of("123456789"), digits.size());
    // The power of ten of the first significant digit, before the exponent.
    const auto place =
        first < point ? static_cast<std::int64_t>(point - first - 1) : -static_cast<std::int64_t>(first - point);
    std::int64_t exponent = 0;
    if (std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent).ec ==
        std::errc::result_out_of_range)
        return exponentText.starts_with('-');
    return exponent < -place;
}

/// A number as a .cube file writes it: a plus sign may stand in front, and one too near 0 for a float is 0. Nothing
/// for a text that is no number, or a number too far from 0 for a float.
std::optional<float> ParseNumber(std::string_view inWord)
{
    if (inWord.starts_with('+'))
    {
        inWord.remove_prefix(1);
        if (inWord.starts_with('-'))
            return std::nullopt;
    }
    float number = 0;
    const char* const end = inWord.data() + inWord.size();
    const auto [stop, error] = std::from_chars(inWord.data(), end, number);
    if (stop != end)
        return std::nullopt;
    if (error == std::errc::result_out_of_range && IsTooNearZero(inWord))
        return 0.f;
    return error == std::errc() ? std::optional(number) : std::nullopt;
}

/// Exactly `Count` finite numbers.
template <std::size_t Count>
std::optional<std::array<float, Count>> ParseNumbers(std::string_view inLine)
{
    std::array<float, Count> numbers;
    for (float& number : numbers)
    {
        const std::optional<float> parsed = ParseNumber(TakeWord(inLine));
        if (!parsed || !std::isfinite(*parsed))
            return std::nullopt;
        number = *parsed;
    }
    return inLine.empty() ? std::optional(numbers) : std::nullopt;
}

/// What a line says of a table's size: no table for another line, no size for one that is no whole number.
struct SizeDeclaration
{
    const TableLimit* mTable = nullptr;
    std::optional<std::uint64_t> mSize;

    bool Fits() const
    {
        return !mTable || (mSize && *mSize >= mTable->mSmallestSize && *mSize <= mTable->mLargestSize);
    }

    /// A side's worth for a 1D table, its cube for a 3D one; none for other lines and those that do not fit.
    std::uint64_t CountRows() const
    {
        std::uint64_t rows = mTable && Fits() ? 1 : 0;
        for (int dimension = 0; rows && dimension < mTable->mDimensions; ++dimension)
            rows *= *mSize;
        return rows;
    }
};

SizeDeclaration ParseSizeDeclaration(std::string_view inLine)
{
    const std::string_view keyword = TakeWord(inLine);
    const auto table = std::ranges::find_if(
        kTableLimits, [&](const TableLimit& inLimit) { return EqualsIgnoringCase(keyword, inLimit.mKeyword); });
    if (table == std::end(kTableLimits))
        return {};
    std::uint64_t size = 0;
    return {table, ParseValue(inLine, size) ? std::optional(size) : std::nullopt};
}

/// Whether the file gives its tables' domains as DOMAIN_MIN and DOMAIN_MAX, which are for a file of one table, or as
/// an input range for each table. A file that gives both is broken.
enum class DomainStyle
{
    Unit,
    Bounds,
    Ranges,
};

/// Reads one table after another, the header of a file first.
class CubeParser
{
public:
    /// Room is made for no more rows than the text can hold.
    explicit CubeParser(std::size_t inTextBytes) : mMostRows(inTextBytes / kShortestRow.size() + 1) {}

    bool ParseLine(std::string_view inLine)
    {
        if (inLine.empty() || inLine.front() == kCommentStart)
            return true;
        return IsRow(inLine) ? ParseRow(inLine) : ParseKeyword(inLine);
    }

    bool HasRows() const { return !mRows.empty(); }

    std::optional<CubeTables> Finish()
    {
        if (mRows.size() != mDeclaredRows || mRows.empty())
            return std::nullopt;
        if (mStyle == DomainStyle::Bounds)
        {
            if (mTables.m1D.mSize && mTables.m3D.mSize)
                return std::nullopt;
            (mTables.m1D.mSize ? mTables.m1D : mTables.m3D).mDomain = mBounds;
        }
        for (const CubeTable* table : {&mTables.m1D, &mTables.m3D})
        {
            if (table->mSize && !IsSound(table->mDomain))
                return std::nullopt;
        }

        // The 1D table's rows come first.
        const auto split = mRows.begin() + mTables.m1D.mSize;
        mTables.m1D.mRows.assign(mRows.begin(), split);
        mRows.erase(mRows.begin(), split);
        mTables.m3D.mRows = std::move(mRows);
        return std::move(mTables);
    }

private:
    /// A domain whose bounds meet, cross or are lost would make every input one.
    static bool IsSound(const CubeDomain& inDomain)
    {
        for (int channel = 0; channel < kChannels; ++channel)
        {
            if (!(inDomain.mMin[channel] < inDomain.mMax[channel]))
                return false;
        }
        return true;
    }

    bool ParseRow(std::string_view inLine)
    {
        const std::optional<std::array<float, kChannels>> row = ParseNumbers<kChannels>(inLine);
        if (!row || mRows.size() == mDeclaredRows)
            return false;
        if (mRows.empty())
            mRows.reserve(std::min(mDeclaredRows, mMostRows));
        mRows.push_back(*row);
        return true;
    }

    bool ParseKeyword(std::string_view inLine)
    {
        if (const SizeDeclaration size = ParseSizeDeclaration(inLine); size.mTable)
            return DeclareSize(size);

        std::string_view rest = inLine;
        const std::string_view keyword = TakeWord(rest);
        if (EqualsIgnoringCase(keyword, "TITLE"))
            return true;
        if (EqualsIgnoringCase(keyword, "DOMAIN_MIN"))
            return SetBound(rest, mBounds.mMin);
        if (EqualsIgnoringCase(keyword, "DOMAIN_MAX"))
            return SetBound(rest, mBounds.mMax);
        if (EqualsIgnoringCase(keyword, "LUT_1D_INPUT_RANGE"))
            return SetRange(rest, mTables.m1D.mDomain);
        if (EqualsIgnoringCase(keyword, "LUT_3D_INPUT_RANGE"))
            return SetRange(rest, mTables.m3D.mDomain);
        // Writers put keywords of their own in front of the tables.
        return mRows.empty();
    }

    /// Sizes come before the rows that they divide, once for each table.
    bool DeclareSize(const SizeDeclaration& inSize)
    {
        CubeTable& table = mTables.*inSize.mTable->mTable;
        if (!mRows.empty() || !inSize.Fits() || table.mSize != 0)
            return false;
        table.mSize = static_cast<int>(*inSize.mSize);
        mDeclaredRows += inSize.CountRows();
        return true;
    }

    bool SetStyle(DomainStyle inStyle)
    {
        if (mStyle != DomainStyle::Unit && mStyle != inStyle)
            return false;
        mStyle = inStyle;
        return true;
    }

    bool SetBound(std::string_view inNumbers, Color& outBound)
    {
        const std::optional<std::array<float, kChannels>> bound = ParseNumbers<kChannels>(inNumbers);
        if (!bound || !SetStyle(DomainStyle::Bounds))
            return false;
        outBound = *bound;
        return true;
    }

    bool SetRange(std::string_view inNumbers, CubeDomain& outDomain)
    {
        const std::optional<std::array<float, 2>> range = ParseNumbers<2>(inNumbers);
        if (!range || !SetStyle(DomainStyle::Ranges))
            return false;
        outDomain = {{(*range)[0], (*range)[0], (*range)[0]}, {(*range)[1], (*range)[1], (*range)[1]}};
        return true;
    }

    CubeTables mTables;
    CubeDomain mBounds;
    DomainStyle mStyle = DomainStyle::Unit;
    std::uint64_t mDeclaredRows = 0;
    const std::uint64_t mMostRows;
    std::vector<Color> mRows;
};

/// Feeds the parser the lines of a text, which may start with a byte-order mark. False at the first line that it
/// refuses, and when the text's first row ends beyond the head.
bool ParseLines(CubeParser& ioParser, std::string_view inText)
{
    std::string_view rest = inText.starts_with(kByteOrderMark) ? inText.substr(kByteOrderMark.size()) : inText;
    while (!rest.empty())
    {
        const bool isInHeader = !ioParser.HasRows();
        if (!ioParser.ParseLine(Trim(TakeLine(rest))))
            return false;
        const auto parsedBytes = static_cast<std::size_t>(rest.data() - inText.data());
        if (isInHeader && ioParser.HasRows() && parsedBytes > kCubeHeadBytes)
            return false;
    }
    return true;
}

} // namespace

const std::uint64_t kMostCubeBytes = CountMostRows() * kMostBytesPerRow;
/// More than the keywords and comments before the first row of any file in use.
const std::size_t kCubeHeadBytes = 64 << 10;

bool MayHoldACube(std::string_view inHead, std::uint64_t inFileSize)
{
    if (inFileSize > kMostCubeBytes)
        return false;
    // Of a longer file only the whole lines of the head are known, and its first row must be among them.
    const bool isWhole = inHead.size() == inFileSize;
    const std::string_view lines = isWhole ? inHead : inHead.substr(0, inHead.rfind('\n') + 1);
    CubeParser parser(lines.size());
    return ParseLines(parser, lines) && (isWhole || parser.HasRows());
}

std::optional<CubeTables> ParseCube(std::string_view inText)
{
    CubeParser parser(inText.size());
    if (!ParseLines(parser, inText))
        return std::nullopt;
    return parser.Finish();
}

} // namespace VireoSDK
