#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velacore::utility {

struct Guid
{
    std::array<std::uint64_t, 2> mWords{};

    bool operator==(const Guid&) const = default;
    std::string AsString() const;
};

/// Collects the input of one 128-bit Murmur3 hash.
struct Murmur3MixerState
{
    std::string mInput;
};

void UpdateHashState(Murmur3MixerState& ioState, const void* inBytes, std::size_t inSize);
Guid GetHashResult(const Murmur3MixerState& inState);
/// The same hash of bytes that are already together, without collecting a copy of them. Of any length: from 2 GiB on,
/// that of the hashes of its pieces.
Guid HashBytes(std::string_view inBytes);

} // namespace velacore::utility

template <>
struct std::hash<velacore::utility::Guid>
{
    std::size_t operator()(const velacore::utility::Guid& inGuid) const noexcept { return inGuid.mWords[0]; }
};
