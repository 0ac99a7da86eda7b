/*
 * Offers cube texts to MakeLut and checks whether a LUT comes of them; a handle of 0 means the
 * text was refused. One table of cases drives the single test.
 */
#include "SdkFixture.h"

#include <string>

namespace VireoSDK {
namespace {

/// The corners of the unit cube, red running fastest.
constexpr std::string_view kCorners = "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

std::string Repeat(std::string_view inLine, int inCount)
{
    std::string text;
    for (int line = 0; line < inCount; ++line)
        text += inLine;
    return text;
}

using CubeTest = SdkFixture;

TEST_F(CubeTest, TakesEverySoundTextAndReadsEveryLineOfNumbersAsARow)
{
    const std::string table = "LUT_3D_SIZE 2\n" + std::string(kCorners);
    const std::string comment = "# a line of comment as a program writes it after the table, of some length\n";
    // A size of 2 needs 2 * 2 * 2 = 8 rows in 3D and 2 rows in 1D. The nan and inf rows stand
    // before a complete table: a reader that skipped them as unknown lines would find its 8 rows
    // and accept the file. 1e-50 is below what a float can hold and -1e-400 below a double, and
    // both must be read as numbers near 0.
    const struct
    {
        std::string mWhat;
        std::string mText;
        bool mIsTaken;
    } cases[] = {
        {"comments after the rows", table + Repeat(comment, 15), true},
        {"blank lines after the rows", table + Repeat("\n", 1100), true},
        {"comments after the rows, beyond the head", table + Repeat(comment, 2000), true},
        {"comments between the rows of a 1D table", "LUT_1D_SIZE 2\n1 1 1\n" + Repeat(comment, 5) + "0 0 0\n", true},
        {"a byte-order mark before the size", "\xEF\xBB\xBF" + table, true},
        {"a number too near 0 for a float", "LUT_1D_SIZE 2\n1e-50 0 0\n1 1 -1e-400\n", true},
        {"a row of nan before the rows", "LUT_3D_SIZE 2\nnan nan nan\n" + std::string(kCorners), false},
        {"a row of inf before the rows", "LUT_3D_SIZE 2\ninf 0 0\n" + std::string(kCorners), false},
        {"a sign before a sign", "LUT_1D_SIZE 2\n+-1 0 0\n1 1 1\n", false},
    };
    for (const auto& [what, text, isTaken] : cases)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(MakeLut("look.cube", text) != 0, isTaken);
    }
}

} // namespace
} // namespace VireoSDK
