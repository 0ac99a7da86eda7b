#pragma once

// Fixed-size texts of packed records. They need no alignment, are read safely whatever bytes they hold, and are
// written with zeros to their end, so that equal texts give equal bytes.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

/// The longest start of a UTF-8 text that has at most `inMaxBytes` and ends with a whole character.
constexpr std::string_view CutUTF8(std::string_view inText, std::size_t inMaxBytes)
{
    constexpr std::size_t kLongestCharacter = 4; // Bytes that are no UTF-8 must not take the whole text with them.

    std::size_t size = std::min(inText.size(), inMaxBytes);
    while (size > 0 && size < inText.size() && inMaxBytes - size < kLongestCharacter - 1 &&
           (inText[size] & 0xC0) == 0x80)
        --size;
    return inText.substr(0, size);
}

/// Writes as much of the text as fits, and a terminator, into a buffer of the host's.
inline void CopyTerminated(std::string_view inText, char* outBuffer, std::size_t inCapacity)
{
    outBuffer[CutUTF8(inText, inCapacity - 1).copy(outBuffer, inCapacity)] = '\0';
}

template <std::size_t Size>
struct TextField
{
    char mBytes[Size];

    bool IsTerminated() const { return strnlen(mBytes, Size) < Size; }

    std::string_view Get() const { return CutUTF8({mBytes, strnlen(mBytes, Size)}, Size - 1); }

    /// A path without a terminator was cut, and would name another file: it reads as empty.
    std::string_view GetPath() const { return IsTerminated() ? Get() : std::string_view(""); }

    /// A text that is too long is cut.
    void Set(std::string_view inText)
    {
        TextField field{};
        CopyTerminated(inText, field.mBytes, Size);
        *this = field;
    }

    static constexpr bool Fits(std::string_view inText) { return inText.size() < Size; }

    /// A path that is too long leaves the field empty.
    void SetPath(std::string_view inPath) { Set(Fits(inPath) ? inPath : ""); }
};

template <std::size_t Units>
struct UTF16Field
{
    unsigned char mBytes[Units * sizeof(char16_t)];

    bool IsTerminated() const { return GetAllUnits().find(u'\0') != std::u16string::npos; }

    std::u16string Get() const { return std::u16string(Cut(GetAllUnits().c_str())); }

    /// A text that is too long is cut.
    void Set(std::u16string_view inText)
    {
        std::u16string text(Cut(inText));
        text.resize(Units);
        std::memcpy(mBytes, text.data(), sizeof mBytes);
    }

    /// What the field would hold of the text.
    static std::u16string_view Cut(std::u16string_view inText)
    {
        if (inText.size() < Units)
            return inText;
        const bool splitsPair = (inText[Units - 2] & 0xFC00) == 0xD800;
        return inText.substr(0, Units - (splitsPair ? 2 : 1));
    }

private:
    std::u16string GetAllUnits() const
    {
        std::u16string units(Units, u'\0');
        std::memcpy(units.data(), mBytes, sizeof mBytes);
        return units;
    }
};
