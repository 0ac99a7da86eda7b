/*
 * Converts text between UTF-8, UTF-16 and single bytes, and builds on that for comparison, number
 * formatting and localised texts. Malformed input is mended before it reaches the converter, so
 * bad text yields replacement characters instead of an exception.
 */
#include "velacore/Strings.h"

#include <utf8.h>

#include <algorithm>
#include <charconv>
#include <iterator>

namespace velacore {
namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;

/// The converter throws for a surrogate without its partner, and has no mending of its own for UTF-16.
UTF16String ReplaceLoneSurrogates(UTF16View inText)
{
    const auto isLead = [](char16_t inUnit) { return (inUnit & 0xFC00) == 0xD800; };
    const auto isTrail = [](char16_t inUnit) { return (inUnit & 0xFC00) == 0xDC00; };

    UTF16String text(inText);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // For the last unit, i + 1 reads the string's terminating null, which is no trail, so a
        // lead at the end is replaced too.
        if (isLead(text[i]) && isTrail(text[i + 1]))
            ++i;
        else if (isLead(text[i]) || isTrail(text[i]))
            text[i] = kReplacementCharacter;
    }
    return text;
}

void ReplaceAll(std::string& ioText, std::string_view inOld, std::string_view inNew)
{
    // The search resumes behind the inserted text, so a replacement is not scanned again. inOld
    // must not be empty, or the loop would never end.
    for (auto at = ioText.find(inOld); at != std::string::npos; at = ioText.find(inOld, at + inNew.size()))
        ioText.replace(at, inOld.size(), inNew);
}

} // namespace

std::string UTF16ToUTF8(UTF16View inText)
{
    return utf8::utf16to8(ReplaceLoneSurrogates(inText));
}

UTF16String UTF8ToUTF16(std::string_view inText)
{
    return utf8::utf8to16(utf8::replace_invalid(inText));
}

UTF16String Std8ToUTF16String(std::string_view inText)
{
    UTF16String text;
    // Taking the byte as unsigned keeps 0xE9 at 0x00E9; a signed char would be negative.
    std::ranges::transform(inText, std::back_inserter(text), [](unsigned char inByte) { return char16_t{inByte}; });
    return text;
}

bool EqualsIgnoringASCIICase(UTF16View inLeft, UTF16View inRight)
{
    const auto lower = [](char16_t inUnit) { return inUnit >= u'A' && inUnit <= u'Z' ? inUnit - u'A' + u'a' : inUnit; };
    return std::ranges::equal(inLeft, inRight, {}, lower, lower);
}

std::string utility::ConvertFloatToBufferT(double inValue, int inDigits)
{
    char text[64];
    // The digits are significant ones, as with printf's %g: 1234.5 with 3 digits gives "1.23e+03".
    return {text, std::to_chars(text, std::end(text), inValue, std::chars_format::general, inDigits).ptr};
}

const config::Localizer& config::Localizer::Get()
{
    static constexpr Localizer kLocalizer;
    return kLocalizer;
}

UTF16String config::Localizer::GetText(std::string_view inKey) const
{
    if (!inKey.starts_with("$$$/"))
        return UTF8ToUTF16(inKey);

    // "$$$/Menu/A=One^nTwo" becomes "One", a line break and "Two". Without an equals sign, npos +
    // 1 is 0 and the whole key is shown.
    std::string text(inKey.substr(inKey.find('=') + 1));
    ReplaceAll(text, "^n", "\n");
    ReplaceAll(text, "^L", "\\");
    return UTF8ToUTF16(text);
}

} // namespace velacore
