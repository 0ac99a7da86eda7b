/*
 * Copies a span of a clip's audio into the caller's buffer as interleaved big-endian words,
 * integer or float as asked. Both public reads go through ReadAudio, which checks the request,
 * limits its length and leaves reading and conversion to ReadConverted. The count travels both
 * ways: samples per channel wanted on entry, delivered on return.
 */
#include "ClipImplementation.h"

#include "velacore/FaultInjection.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

namespace VireoSDK {
namespace {

constexpr std::uintptr_t kBufferAlignment = 512;

/// Callers step through the buffer by the channel mask, so that, and not what is stored, is what they get.
std::size_t CountDeliveredChannels(const ClipFile& inFile)
{
    // Without stored audio the mask does not matter.
    if (inFile.GetHeader().mAudioChannels == 0 || inFile.GetHeader().mAudioSamples == 0)
        return 0;
    // Each set bit is a channel: a mask of 5 gives 2. The unsigned cast lets the top bit count
    // too, so -1 gives 32.
    return std::popcount(static_cast<std::uint32_t>(inFile.GetMetadata().GetInt(Keys::kChannelMask)));
}

/// Channels that are not stored are silent.
bool ReadConverted(const ClipFile& inFile, AudioKind inKind, std::uint64_t inStart, std::size_t inCount,
                   AudioWord* outWords)
{
    const ClipHeader& header = inFile.GetHeader();
    const std::size_t channels = CountDeliveredChannels(inFile);
    // Stored words are interleaved by the header's channel count, which may differ from the number
    // delivered.
    std::vector<AudioWord> stored(inCount * header.mAudioChannels);
    if (!inFile.Read(header.GetAudioPosition(inStart), stored.data(), stored.size() * sizeof(AudioWord)))
        return false;

    for (std::size_t sample = 0; sample < inCount; ++sample)
    {
        for (std::size_t channel = 0; channel < channels; ++channel)
        {
            // With a mask of 3 and one stored channel, each sample gives its stored word and then
            // a 0, which is silence in both kinds. Stored channels beyond the delivered number are
            // skipped. Words already of the right kind pass unchanged.
            const AudioWord word =
                channel < header.mAudioChannels ? stored[sample * header.mAudioChannels + channel] : 0;
            *outWords++ =
                inKind == header.mAudioKind ? word : EncodeAudio(DecodeAudio(word, header.mAudioKind), inKind);
        }
    }
    return true;
}

Status ReadAudio(const Clip::Implementation& inClip, AudioKind inKind, std::uint64_t inStart, std::uint64_t* ioCount,
                 void* outBuffer, std::size_t inSize)
{
    // Cleared before the checks, so that every early return reports no samples.
    const std::uint64_t wanted = ioCount ? std::exchange(*ioCount, 0) : 0;
    if (!inClip.IsLoaded())
        return kStatusNotLoaded;
    if (!ioCount || !outBuffer || reinterpret_cast<std::uintptr_t>(outBuffer) % kBufferAlignment != 0)
        return kStatusInvalidArgument;
    if (velacore::debug::ShouldFail("sdk.audio") || !inClip.mFile.IsWhole())
        return kStatusReadFailed;

    const std::size_t channels = CountDeliveredChannels(inClip.mFile);
    const std::uint64_t length = inClip.mFile.GetHeader().mAudioSamples;
    // Starting at or past the end is no error. Leaving here also keeps the subtraction below from
    // wrapping and its division from being by 0.
    if (channels == 0 || inStart >= length)
        return kStatusOK;

    // Whole samples only: 4096 bytes hold 512 samples of two channels.
    const std::uint64_t count = std::min({wanted, length - inStart, inSize / (channels * sizeof(AudioWord))});
    if (!ReadConverted(inClip.mFile, inKind, inStart, count, static_cast<AudioWord*>(outBuffer)))
        return kStatusReadFailed;
    *ioCount = count;
    return kStatusOK;
}

} // namespace

void Clip::GetAudioInfo(std::uint64_t& outInfo) const
{
    outInfo = CountDeliveredChannels(mImplementation->mFile);
}

Status Clip::ReadAudioInt(std::uint64_t inStart, std::uint64_t* ioCount, void* outBuffer, std::size_t inSize) const
{
    return ReadAudio(*mImplementation, AudioKind::Integer, inStart, ioCount, outBuffer, inSize);
}

Status Clip::ReadAudioFloat(std::uint64_t inStart, std::uint64_t* ioCount, void* outBuffer, std::size_t inSize) const
{
    return ReadAudio(*mImplementation, AudioKind::Float, inStart, ioCount, outBuffer, inSize);
}

} // namespace VireoSDK
