/*
 * Result codes are signed 32-bit integers whose sign bit marks failure, so one comparison
 * classifies any code.
 */
#pragma once

#include <cstdint>

namespace velacore {

/// The framework's result code: negative for a failure.
using Result = std::int32_t;

inline constexpr Result kResultOK = 0;
// The literal exceeds the signed 32-bit range; the cast wraps it modulo 2^32, here to -1609629694,
// which makes it negative.
inline constexpr auto kResultDiskFull = static_cast<Result>(0xA00F0002);
inline constexpr auto kResultAccessDenied = static_cast<Result>(0xA00F0003);
inline constexpr auto kResultNotFound = static_cast<Result>(0xA00F0004);
inline constexpr auto kResultIOError = static_cast<Result>(0xA00F0005);
inline constexpr auto kResultOutOfMemory = static_cast<Result>(0xA00F0006);
inline constexpr auto kResultAbandoned = static_cast<Result>(0xA00F0007);
inline constexpr auto kResultRefused = static_cast<Result>(0xA00F000F);
inline constexpr auto kResultFutureCancelled = static_cast<Result>(0xF3610004);
inline constexpr auto kResultFailed = static_cast<Result>(0xF865001E);

constexpr bool ResultFailed(Result inResult)
{
    // Positive codes, like zero, count as success.
    return inResult < 0;
}

} // namespace velacore
