#include "CubeText.h"

#include "Numbers.h"

#include <algorithm>
#include <array>
#include <cctype>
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
constexpr std::string_view kEntryStarts = "0123456789+-.";
constexpr char kCommentStart = '#';
constexpr std::string_view kShortestRow = "0 0 0\n";
/// No header line in use comes near this, so a first line that is longer is no text of a table.
constexpr std::size_t kLongestFirstLine = 4 << 10;
/// Three numbers with every digit that a float holds, their blanks and a share of comments take less.
constexpr std::uint64_t kMostBytesPerRow = 128;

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

/// The next word of a trimmed line, which is taken off it and trimmed again.
std::string_view TakeWord(std::string_view& ioLine)
{
    const std::size_t end = std::min(ioLine.find_first_of(kBlanks), ioLine.size());
    const std::string_view word = ioLine.substr(0, end);
    ioLine = Trim(ioLine.substr(end));
    return word;
}

/// Exactly `Count` finite numbers, a sign in front of each allowed.
template <std::size_t Count>
std::optional<std::array<float, Count>> ParseNumbers(std::string_view inLine)
{
    std::array<float, Count> numbers;
    for (float& number : numbers)
    {
        std::string_view word = TakeWord(inLine);
        if (word.starts_with('+'))
            word.remove_prefix(1);
        if (!ParseValue(word, number) || !std::isfinite(number))
            return std::nullopt;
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
        return IsEntry(inLine) ? ParseEntry(inLine) : ParseKeyword(inLine);
    }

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

    bool ParseEntry(std::string_view inLine)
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

    /// Sizes come before the entries that they divide, once for each table.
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

} // namespace

bool MayHoldACube(std::string_view inHead, std::uint64_t inFileSize)
{
    if (inFileSize > kLongestFirstLine && inHead.substr(0, kLongestFirstLine).find('\n') == inHead.npos)
        return false;

    const bool isWhole = inHead.size() == inFileSize;
    std::uint64_t declaredRows = 0;
    for (std::string_view rest = isWhole ? inHead : inHead.substr(0, inHead.rfind('\n') + 1); !rest.empty();)
    {
        const auto lineStart = static_cast<std::uint64_t>(rest.data() - inHead.data());
        const std::string_view line = Trim(TakeLine(rest));
        if (IsEntry(line))
            return inFileSize - lineStart <= declaredRows * kMostBytesPerRow;
        const SizeDeclaration declaration = ParseSizeDeclaration(line);
        if (!declaration.Fits())
            return false;
        declaredRows += declaration.CountRows();
    }
    return isWhole;
}

std::optional<CubeTables> ParseCube(std::string_view inText)
{
    CubeParser parser(inText.size());
    for (std::string_view rest = inText; !rest.empty();)
    {
        if (!parser.ParseLine(Trim(TakeLine(rest))))
            return std::nullopt;
    }
    return parser.Finish();
}

} // namespace VireoSDK
