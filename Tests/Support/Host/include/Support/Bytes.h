#pragma once

// A record as a string of bytes, for tests that hold it to its stored layout rather than to the importer's structs.

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace Testing {

template <class T>
std::string_view AsBytes(const T& inValue)
{
    return {reinterpret_cast<const char*>(&inValue), sizeof inValue};
}

template <class T>
T Peek(std::string_view inRecord, std::size_t inByte)
{
    if (inByte + sizeof(T) > inRecord.size())
        throw std::out_of_range("Peek outside the record");
    T value;
    std::memcpy(&value, inRecord.data() + inByte, sizeof value);
    return value;
}

/// Up to its terminator.
template <class Char = char>
std::basic_string<Char> PeekText(std::string_view inRecord, std::size_t inByte)
{
    std::basic_string<Char> text;
    while (const Char unit = Peek<Char>(inRecord, inByte + text.size() * sizeof(Char)))
        text += unit;
    return text;
}

inline void PokeBytes(std::string& ioRecord, std::size_t inByte, std::string_view inBytes)
{
    if (inByte + inBytes.size() > ioRecord.size())
        throw std::out_of_range("Poke outside the record");
    inBytes.copy(ioRecord.data() + inByte, inBytes.size());
}

template <class T>
void Poke(std::string& ioRecord, std::size_t inByte, std::type_identity_t<T> inValue)
{
    PokeBytes(ioRecord, inByte, AsBytes(inValue));
}

/// Fills a field of `inSize` bytes: the text, then zeros.
template <class Char>
void PokeText(std::string& ioRecord, std::size_t inByte, std::size_t inSize, const Char* inText)
{
    std::string field(reinterpret_cast<const char*>(inText), std::char_traits<Char>::length(inText) * sizeof(Char));
    field.resize(inSize);
    PokeBytes(ioRecord, inByte, field);
}

/// The bytes at which two records differ, for a message that can be read; empty when they are equal.
inline std::vector<std::size_t> Differences(std::string_view inLeft, std::string_view inRight)
{
    std::vector<std::size_t> bytes;
    for (std::size_t i = 0; i < std::max(inLeft.size(), inRight.size()); ++i)
        if (i >= std::min(inLeft.size(), inRight.size()) || inLeft[i] != inRight[i])
            bytes.push_back(i);
    return bytes;
}

} // namespace Testing

#define EXPECT_SAME_BYTES(left, right) EXPECT_EQ(::Testing::Differences(left, right), std::vector<std::size_t>())
