#include "velacore/Guid.h"

#include <murmurhash.h>

#include <cinttypes>
#include <cstdio>
#include <limits>

namespace velacore::utility {
namespace {

/// The library takes the length of what it hashes as an unsigned int, and finds its end in the arithmetic of an int.
constexpr std::size_t kLongestPiece = std::numeric_limits<int>::max();

Guid HashPiece(std::string_view inBytes)
{
    Guid guid;
    lmmh_x64_128(inBytes.data(), static_cast<unsigned>(inBytes.size()), 0, guid.mWords.data());
    return guid;
}

} // namespace

std::string Guid::AsString() const
{
    char text[33];
    std::snprintf(text, sizeof text, "%016" PRIx64 "%016" PRIx64, mWords[0], mWords[1]);
    return text;
}

void UpdateHashState(Murmur3MixerState& ioState, const void* inBytes, std::size_t inSize)
{
    ioState.mInput.append(static_cast<const char*>(inBytes), inSize);
}

Guid GetHashResult(const Murmur3MixerState& inState)
{
    return HashBytes(inState.mInput);
}

Guid HashBytes(std::string_view inBytes)
{
    if (inBytes.size() <= kLongestPiece)
        return HashPiece(inBytes);
    // Longer bytes are hashed a piece at a time, and the hashes of their pieces in turn.
    std::string pieces;
    for (std::size_t start = 0; start < inBytes.size(); start += kLongestPiece)
    {
        const Guid piece = HashPiece(inBytes.substr(start, kLongestPiece));
        pieces.append(reinterpret_cast<const char*>(piece.mWords.data()), sizeof piece.mWords);
    }
    return HashPiece(pieces);
}

} // namespace velacore::utility
