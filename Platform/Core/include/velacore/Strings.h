#pragma once

#include <string>
#include <string_view>

namespace velacore {

using UTF16String = std::u16string;
using UTF16View = std::u16string_view;

/// Both conversions put U+FFFD in the place of what is malformed; neither throws for it.
std::string UTF16ToUTF8(UTF16View inText);
UTF16String UTF8ToUTF16(std::string_view inText);

/// Widens each byte to one character.
UTF16String Std8ToUTF16String(std::string_view inText);

/// Equality that takes A to Z for a to z.
bool EqualsIgnoringASCIICase(UTF16View inLeft, UTF16View inRight);

namespace utility {

using ImmutableString = std::string;

/// Decimal text with at most `inDigits` significant digits, whatever the locale.
std::string ConvertFloatToBufferT(double inValue, int inDigits);

} // namespace utility

namespace config {

/// Resolves keys of the form "$$$/path=default text". There are no translations here: a key gives its default text.
class Localizer
{
public:
    static const Localizer& Get();

    /// In the default text "^n" is a line feed and "^L" a backslash. A text that is no key is returned as it is.
    UTF16String GetText(std::string_view inKey) const;
};

inline UTF16String Localize(std::string_view inKey)
{
    return Localizer::Get().GetText(inKey);
}

} // namespace config
} // namespace velacore
