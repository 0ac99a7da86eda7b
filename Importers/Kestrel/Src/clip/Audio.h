#pragma once

#include "VireoSDK/Clip.h"

#include <span>

namespace Kestrel {

/// One channel of a clip's interleaved audio.
struct AudioChannel
{
    const VireoSDK::Clip& mClip;
    std::uint32_t mChannelCount;
    std::uint32_t mChannel; ///< Below the count.
};

/// Reads until the output is full or the audio ends, and answers the number of samples: 0 after any error of the
/// SDK. When there are some, the rest of the output is silence.
std::size_t ReadAudioChannelFloat(const AudioChannel& inChannel, std::uint64_t inStart, std::span<float> outSamples);
std::size_t ReadAudioChannelInt(const AudioChannel& inChannel, std::uint64_t inStart, std::span<float> outSamples);

} // namespace Kestrel
