/*
 * Checks conversion between UTF-8 and UTF-16 and the fixed-size text fields, where text that does
 * not fit is cut between characters and a path that does not fit is dropped.
 */
#include "HostApi/TextField.h"
#include "velacore/Strings.h"

#include <gtest/gtest.h>

namespace velacore {
namespace {

using namespace std::literals;

TEST(Conversion, KeepsEveryCharacterAndReplacesWhatIsMalformed)
{
    EXPECT_EQ(UTF8ToUTF16("aé€𝄞"), u"aé€𝄞");
    EXPECT_EQ(UTF16ToUTF8(u"aé€𝄞"), "aé€𝄞");

    EXPECT_EQ(UTF8ToUTF16("a\xFFz"), u"a\uFFFDz");
    // Two bytes of a three-byte character give one replacement, not two.
    EXPECT_EQ(UTF8ToUTF16("a\xE2\x82"), u"a\uFFFD") << "cut short at the end";
    EXPECT_EQ(UTF16ToUTF8(u"\xDD1Ez\xD834"), "\uFFFDz\uFFFD");
}

TEST(TextField, CutsAtACharacterAndFillsWithZeros)
{
    // Four bytes of text fit beside the final zero: "a€" takes 1 + 3, but "ab€" would take 5 and
    // loses the whole sign.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"abcde", "abcd\0"sv}, {"a€", "a€\0"sv}, {"ab€", "ab\0\0\0"sv}, {"a𝄞", "a\0\0\0\0"sv}, {"", "\0\0\0\0\0"sv}};
    for (const auto& [text, bytes] : cases)
    {
        TextField<5> field = {{'x', 'x', 'x', 'x', 'x'}};
        field.Set(text);
        EXPECT_EQ(std::string_view(field.mBytes, 5), bytes);
    }
}

TEST(TextField, APathIsWholeOrEmpty)
{
    TextField<5> field = {{'/', 'a', 'b', '\xC3', '\xA9'}};
    EXPECT_EQ(field.Get(), "/ab");
    // The field has no final zero, so its path may be cut short and could name another file.
    EXPECT_EQ(field.GetPath(), "");

    field.SetPath("/abc");
    EXPECT_EQ(field.GetPath(), "/abc");
    field.SetPath("/abcd");
    EXPECT_EQ(field.GetPath(), "");
}

TEST(UTF16Field, NeverSplitsAPair)
{
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"abcd", u"abc"}, {u"a𝄞z", u"a𝄞"}, {u"ab𝄞", u"ab"}};
    for (const auto& [text, kept] : cases)
    {
        UTF16Field<4> field;
        // This copies all four units, leaving no terminator, so each text needs at least four.
        std::memcpy(field.mBytes, text.data(), sizeof field.mBytes);
        EXPECT_FALSE(field.IsTerminated());
        EXPECT_EQ(field.Get(), kept);

        field.Set(text);
        EXPECT_TRUE(field.IsTerminated());
        EXPECT_EQ(field.Get(), kept);
    }
}

} // namespace
} // namespace velacore
