#include "velacore/Guid.h"

#include <murmurhash.h>

#include <cinttypes>
#include <cstdio>

namespace velacore::utility {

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
    Guid guid;
    lmmh_x64_128(inBytes.data(), static_cast<unsigned>(inBytes.size()), 0, guid.mWords.data());
    return guid;
}

} // namespace velacore::utility
