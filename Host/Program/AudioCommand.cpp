/*
 * Writes all of a clip's audio channels into one WAV file of interleaved floats. Each stream
 * counts as one channel, and the first stream's length and sample rate stand for them all. The
 * header is complete before any sample is read, so its sizes are promises that the loop in
 * RunAudio must keep: it writes exactly the number of sample frames that the header names. Samples
 * pass through memory in rounds, and the file is committed after the last one.
 */
#include "Files.h"
#include "OpenedClip.h"

#include <algorithm>
#include <bit>

namespace Host {
namespace {

// Sample frames, not bytes. It bounds the memory: two channels take 65536 * 2 * 4 = 524288 bytes
// interleaved.
constexpr std::uint64_t kSamplesPerRound = 1 << 16;

/// The start of a WAV file of 32-bit floats, which is how the importer delivers every kind of sample.
struct [[gnu::packed]] WavHeader
{
    // A chunk's tag and its size field, which the size itself does not count.
    static constexpr std::uint32_t kChunkHeaderBytes = 8;

    char mFileTag[4] = {'R', 'I', 'F', 'F'};
    std::uint32_t mFileBytes = 0; ///< After this field.
    char mFileKind[4] = {'W', 'A', 'V', 'E'};

    char mFormatTag[4] = {'f', 'm', 't', ' '};
    // From mEncoding to mExtensionBytes: 2 + 2 + 4 + 4 + 2 + 2 + 2.
    std::uint32_t mFormatBytes = 18;
    std::uint16_t mEncoding = 3; ///< IEEE floats.
    std::uint16_t mChannels = 0;
    std::uint32_t mSampleRate = 0;
    std::uint32_t mBytesPerSecond = 0;
    std::uint16_t mBytesPerSampleFrame = 0;
    std::uint16_t mBitsPerSample = 32;
    std::uint16_t mExtensionBytes = 0;

    char mFactTag[4] = {'f', 'a', 'c', 't'};
    std::uint32_t mFactBytes = 4;
    std::uint32_t mSampleFrames = 0;

    char mDataTag[4] = {'d', 'a', 't', 'a'};
    std::uint32_t mDataBytes = 0;
};
// The struct goes to the file byte for byte. Unpacked, mFactBytes would move from offset 42 to 44;
// on a big-endian machine the numbers would be reversed.
static_assert(sizeof(WavHeader) == 58 && std::endian::native == std::endian::little);

// The list must not be empty: its first entry is read, and its size ends up as a divisor.
WavHeader MakeWavHeader(const std::vector<imStreamInfoRec>& inStreams)
{
    const imStreamInfoRec& stream = inStreams.front();
    const auto frameBytes = static_cast<std::uint16_t>(inStreams.size() * sizeof(float));
    // Keeps mDataBytes and mFileBytes from wrapping round. Two channels make 8 bytes a frame, so
    // at most 536870904 frames fit.
    if (stream.mSampleFrames > (UINT32_MAX - sizeof(WavHeader)) / frameBytes)
        throw std::runtime_error("the audio is too long for a WAV file");
    // Negated so that NaN, which fails every comparison, is refused too. The upper bound keeps
    // mBytesPerSecond within 32 bits.
    if (!(stream.mSampleRate >= 1 && double{stream.mSampleRate} * frameBytes <= UINT32_MAX))
        throw std::runtime_error("the audio has no usable sample rate");

    WavHeader header;
    header.mChannels = static_cast<std::uint16_t>(inStreams.size());
    header.mSampleRate = static_cast<std::uint32_t>(stream.mSampleRate);
    header.mBytesPerSampleFrame = frameBytes;
    header.mBytesPerSecond = header.mSampleRate * frameBytes;
    header.mSampleFrames = static_cast<std::uint32_t>(stream.mSampleFrames);
    header.mDataBytes = header.mSampleFrames * frameBytes;
    // One second of two channels at 48000 Hz has 384000 bytes of data, which makes this 58 - 8 +
    // 384000 = 384050.
    header.mFileBytes = sizeof(WavHeader) - WavHeader::kChunkHeaderBytes + header.mDataBytes;
    return header;
}

// Reads channel by channel and spreads each over the result: of two channels, sample 3 of channel
// 1 lands at 3 * 2 + 1 = 7.
std::vector<float> ReadInterleaved(Clip& ioClip, std::uint32_t inChannels, std::uint64_t inStart, std::size_t inCount)
{
    std::vector<float> interleaved(inCount * inChannels);
    std::vector<float> samples(inCount);
    for (std::uint32_t channel = 0; channel < inChannels; ++channel)
    {
        ioClip.ReadAudio(channel, static_cast<std::int64_t>(inStart), samples);
        for (std::size_t i = 0; i < inCount; ++i)
            interleaved[i * inChannels + channel] = samples[i];
    }
    return interleaved;
}

} // namespace

void RunAudio(const Arguments& inArguments)
{
    OpenedClip clip(inArguments);
    const std::vector<imStreamInfoRec> streams = clip->ListAudioStreams();
    if (streams.empty())
        throw std::runtime_error("the clip has no audio");

    // Made before the output file, so that audio which cannot be written as WAV throws first.
    const WavHeader header = MakeWavHeader(streams);
    OutputFile file(inArguments.mOutput);
    file.Write(&header, sizeof header);
    for (std::uint64_t start = 0; start < header.mSampleFrames; start += kSamplesPerRound)
    {
        // The last round may be short: 100000 frames are read as 65536 and 34464.
        const std::size_t count = std::min(kSamplesPerRound, header.mSampleFrames - start);
        const std::vector<float> samples = ReadInterleaved(*clip, header.mChannels, start, count);
        file.Write(samples.data(), samples.size() * sizeof(float));
    }
    // An exception from any read or write above skips this.
    file.Commit();
}

} // namespace Host
