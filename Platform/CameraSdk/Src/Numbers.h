#pragma once

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace VireoSDK {

/// Reads a text that is one decimal number, whatever the locale. Any other text leaves the value alone.
template <class T>
bool ParseValue(std::string_view inText, T& ioValue)
{
    T value{};
    const char* const end = inText.data() + inText.size();
    const auto [stop, error] = std::from_chars(inText.data(), end, value);
    if (error != std::errc() || stop != end)
        return false;
    ioValue = value;
    return true;
}

/// The shortest text that ParseValue turns into the same number.
template <class T>
std::string FormatValue(T inValue)
{
    std::array<char, 32> text;
    return {text.data(), std::to_chars(text.data(), text.data() + text.size(), inValue).ptr};
}

} // namespace VireoSDK
