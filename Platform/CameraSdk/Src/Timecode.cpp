/*
 * Turns the start into a frame count, adds the frame and splits the sum into fields again.
 */
#include "Timecode.h"

#include "Numbers.h"

#include <algorithm>
#include <cmath>

namespace VireoSDK {
namespace {

constexpr float kHighestSingleFrameRate = 30;
constexpr float kHighestRate = 1000;
constexpr std::uint64_t kMinute = 60;
constexpr std::uint64_t kHour = 60 * kMinute;
constexpr std::uint64_t kDay = 24 * kHour;

std::uint64_t TakeField(std::string_view& ioText)
{
    const std::string_view field = ioText.substr(0, ioText.find_first_of(":.;"));
    // The last field has no separator after it, hence the limit.
    ioText.remove_prefix(std::min(field.size() + 1, ioText.size()));
    std::uint16_t value = 0;
    ParseValue(field, value);
    return value;
}

std::uint64_t CountFrames(std::string_view inTimecode, std::uint64_t inFramesPerSecond)
{
    std::uint64_t seconds = 0;
    for (const std::uint64_t unit : {kHour, kMinute, std::uint64_t{1}})
        seconds += TakeField(inTimecode) * unit;
    return seconds * inFramesPerSecond + TakeField(inTimecode);
}

std::string TwoDigits(std::uint64_t inValue)
{
    return (inValue < 10 ? "0" : "") + std::to_string(inValue);
}

} // namespace

std::string FormatTimecode(std::string_view inStart, std::uint64_t inFrame, float inFrameRate)
{
    // Rates round to whole numbers, 23.976 to 24, and the lower bound prevents a division by zero.
    const std::uint64_t perSecond = std::lround(std::clamp(inFrameRate, 1.f, kHighestRate));
    // Reduced to one day before the addition, so that a huge inFrame cannot overflow the sum.
    const std::uint64_t frames = CountFrames(inStart, perSecond) + inFrame % (kDay * perSecond);
    const std::uint64_t seconds = frames / perSecond % kDay;
    const std::uint64_t frame = frames % perSecond;

    const std::string time =
        TwoDigits(seconds / kHour) + ':' + TwoDigits(seconds % kHour / kMinute) + ':' + TwoDigits(seconds % kMinute);
    // Above 30 frames per second two frames share a number and the separator tells them apart:
    // frame 36 ends in ".18", frame 37 in ":18".
    if (inFrameRate > kHighestSingleFrameRate)
        return time + (frame % 2 == 0 ? '.' : ':') + TwoDigits(frame / 2);
    return time + ':' + TwoDigits(frame);
}

} // namespace VireoSDK
