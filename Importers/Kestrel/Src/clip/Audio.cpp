/*
 * Picks one channel out of a clip's interleaved audio and delivers it as floats. Both public
 * readers run the same loop and differ in the SDK method they pass and in how a 32-bit word
 * becomes a float.
 */
#include "Audio.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace Kestrel {
namespace {

constexpr std::size_t kSamplesPerRound = 65'536;
constexpr std::size_t kWordBytes = 4;
constexpr std::size_t kSdkAlignment = 512;

std::uint32_t ReadBigEndian(const std::uint8_t* inBytes)
{
    // The bytes 3F 80 00 00 give 0x3F800000, which the float reader takes as 1.0.
    return std::uint32_t{inBytes[0]} << 24 | inBytes[1] << 16 | inBytes[2] << 8 | inBytes[3];
}

template <class Read, class ToFloat>
std::size_t ReadChannel(const AudioChannel& inChannel, std::uint64_t inStart, std::span<float> outSamples, Read inRead,
                        ToFloat inToFloat)
{
    const std::size_t stride = inChannel.mChannelCount * kWordBytes;
    // The extra 512 bytes leave room for a full round after std::align has moved the start. Two
    // channels need 65,536 x 8 + 512 = 524,800 bytes.
    std::vector<std::uint8_t> workBuffer(kSamplesPerRound * stride + kSdkAlignment);
    void* area = workBuffer.data();
    std::size_t areaSize = workBuffer.size();
    std::align(kSdkAlignment, 1, area, areaSize);
    const std::uint8_t* firstWord = static_cast<const std::uint8_t*>(area) + inChannel.mChannel * kWordBytes;

    std::size_t done = 0;
    while (done < outSamples.size())
    {
        std::uint64_t count = std::min(outSamples.size() - done, kSamplesPerRound);
        if ((inChannel.mClip.*inRead)(inStart + done, &count, area, areaSize) != VireoSDK::kStatusOK)
            return 0;
        // The SDK writes back how many samples it read; zero means the end and stops the loop from
        // running forever.
        if (count == 0)
            break;
        for (std::size_t sample = 0; sample < count; ++sample)
            outSamples[done++] = inToFloat(ReadBigEndian(firstWord + sample * stride));
    }

    if (done > 0)
        std::ranges::fill(outSamples.subspan(done), 0.0f);
    return done;
}

} // namespace

std::size_t ReadAudioChannelFloat(const AudioChannel& inChannel, std::uint64_t inStart, std::span<float> outSamples)
{
    return ReadChannel(inChannel, inStart, outSamples, &VireoSDK::Clip::ReadAudioFloat,
                       [](std::uint32_t inWord) { return std::bit_cast<float>(inWord); });
}

std::size_t ReadAudioChannelInt(const AudioChannel& inChannel, std::uint64_t inStart, std::span<float> outSamples)
{
    return ReadChannel(inChannel, inStart, outSamples, &VireoSDK::Clip::ReadAudioInt, [](std::uint32_t inWord) {
        // Scales by 2 to the power of -31: 0x80000000 becomes -1.0 and 0x40000000 becomes 0.5.
        return static_cast<float>(static_cast<std::int32_t>(inWord)) * 0x1p-31f;
    });
}

} // namespace Kestrel
