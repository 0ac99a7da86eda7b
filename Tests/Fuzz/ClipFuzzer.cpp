// The input is the start of a clip file. It is repeated to fill the frames, so that few mutations are spent on pixels.

#include "ClipFormat.h"
#include "Harness.h"
#include "Support/Bytes.h"

#include <cmath>

using namespace Fuzzing;
using VireoSDK::ClipHeader;

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* ioData, std::size_t inSize, std::size_t inCapacity);

namespace {

constexpr std::size_t kFileSize = 64 << 10;
constexpr std::size_t kLongestValue = 600; // More than any field for a clip's text holds.

std::string WriteClip(std::string_view inStart)
{
    std::string bytes;
    while (!inStart.empty() && bytes.size() < kFileSize)
        bytes += inStart.substr(0, kFileSize - bytes.size());
    return Testing::WriteFile(GetFolder() / "clip.vrw", bytes);
}

void CheckInformation(const Host::Clip& inClip, const ClipHeader& inHeader)
{
    const imStreamInfoRec& video = inClip.GetVideoStream();
    REQUIRE(video.mWidth == inHeader.mWidth && video.mHeight == inHeader.mHeight);
    REQUIRE(video.mPixelAspectNumerator > 0 && video.mPixelAspectDenominator > 0);
    REQUIRE(video.mFrameRateNumerator > 0 && video.mFrameRateDenominator > 0);
    REQUIRE(inClip.GetFrameCount() == inHeader.mFrames);

    const imTimecodeRec timecode = inClip.GetTimecode();
    REQUIRE(timecode.mPrimary.mText.IsTerminated() && timecode.mAlternate.mText.IsTerminated());
    REQUIRE(timecode.mReelName.IsTerminated() && !timecode.mReelName.Get().empty());
    REQUIRE(!inClip.GetDetails().empty());
    CheckReservedBytes(GetCheckedOptions(inClip));
}

/// Only a read that starts inside the audio succeeds, and it ends in silence if the audio does.
void CheckAudio(Host::Clip& ioClip, const ClipHeader& inHeader)
{
    constexpr float kUnwritten = -1234.5f;

    const std::vector<imStreamInfoRec> streams = ioClip.ListAudioStreams();
    if (streams.empty())
        return;
    const auto lastChannel = static_cast<std::uint32_t>(streams.size() - 1);
    const auto end = static_cast<std::int64_t>(inHeader.mAudioSamples);

    for (const std::int64_t start : {end - 1, end})
    {
        std::vector<float> samples(16, kUnwritten);
        if (!SucceedsUnless(imFailed, [&] { ioClip.ReadAudio(lastChannel, start, samples); }))
            continue;
        REQUIRE(start >= 0 && start < end);
        REQUIRE(samples.back() == 0);
        if (streams.back().mSampleKind == imSampleKindInteger)
            REQUIRE(std::ranges::all_of(samples, [](float inSample) { return std::abs(inSample) <= 1; }));
    }
}

/// Every size that is offered can be decoded in every format. One pair is tried for each input.
void CheckFrame(const Host::Clip& inClip, std::size_t inChoice)
{
    const std::vector<CvPixelFormat> formats = inClip.ListPixelFormats();
    const std::vector<Host::FrameSize> sizes = inClip.ListFrameSizes();
    REQUIRE(!formats.empty() && !sizes.empty());
    const CvPixelFormat format = formats[inChoice % formats.size()];
    const std::uint32_t scale = 1u << inChoice / formats.size() % sizes.size();

    if (format == CvPixelFormat::BGRX8u || format == CvPixelFormat::BGRX32f)
        CheckDevelopedFrame(inClip, format, scale);
    else
        CheckRawFrame(inClip, scale);
}

std::string MutateText(std::string_view inText)
{
    std::string text(inText);
    text.resize(std::max(inText.size(), kLongestValue));
    text.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(text.data()), inText.size(), text.size()));
    return text;
}

/// The clip with another value for one metadata item, and its lengths still right. Empty for what has no items.
std::string MutateItem(std::string_view inClip, unsigned inChoice)
{
    if (inClip.size() < sizeof(ClipHeader))
        return {};
    auto header = Testing::Peek<ClipHeader>(inClip, 0);
    const std::string_view before = inClip.substr(sizeof header, header.mMetadataBytes);
    std::optional<VireoSDK::Metadata> metadata = VireoSDK::DecodeMetadata(before);
    if (!metadata || metadata->mItems.empty())
        return {};

    std::string& value = std::next(metadata->mItems.begin(), inChoice % metadata->mItems.size())->second;
    value = MutateText(value);

    const std::string after = VireoSDK::EncodeMetadata(*metadata);
    header.mMetadataBytes = static_cast<std::uint32_t>(after.size());
    return std::string(Testing::AsBytes(header)).append(after).append(inClip.substr(sizeof header + before.size()));
}

} // namespace

void Fuzz(std::string_view inInput)
{
    const std::string path = WriteClip(inInput);
    std::optional<Host::Clip> clip;
    if (!SucceedsUnless(imCannotOpen, [&] { clip.emplace(GetModule(), path); }))
        return;

    const auto header = Testing::Peek<ClipHeader>(Testing::ReadFile(path), 0);
    CheckInformation(*clip, header);
    CheckAudio(*clip, header);
    CheckFrame(*clip, inInput.size());
}

/// Plain mutations rarely change the length of a value and get away with it, so every other one does just that.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* ioData, std::size_t inSize, std::size_t inCapacity,
                                               unsigned inSeed)
{
    char* const bytes = reinterpret_cast<char*>(ioData);
    const std::string clip = inSeed % 2 == 0 ? MutateItem({bytes, inSize}, inSeed / 2) : "";
    return clip.empty() ? LLVMFuzzerMutate(ioData, inSize, inCapacity) : clip.copy(bytes, inCapacity);
}
