/*
 * Writes a made-up clip from a recipe, with test tones for audio and a drawn scene for each track.
 * MakeClip checks the recipe, settles the metadata, derives the header from both and then writes
 * header, items, audio and frames one after another. Nothing seeks, so that order has to agree
 * with the positions the header computes. Failures are thrown as std::runtime_error.
 */
#include "VireoSDK/ClipMaker.h"

#include "Fields.h"
#include "Numbers.h"
#include "Scene.h"

#include "Kiln/File.h"
#include "velacore/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ratio>
#include <stdexcept>

namespace VireoSDK {
namespace {

constexpr std::int32_t kUsualSampleRate = 48000;
constexpr std::int32_t kHighestSampleRate = 192000;
constexpr std::uint64_t kLongestAudioSeconds = 24 * 60 * 60;
// Channels carry multiples of this, counted from 1: the third gets 1320 Hz.
constexpr std::uint64_t kFirstToneHertz = 440;
constexpr double kToneLevel = 0.5;

// Defaults, each of which gives way to a value for the same key in the recipe.
constexpr std::pair<const char*, const char*> kFixedItems[] = {
    {"camera_firmware_version", "1.0.0"},
    {"camera_id", "A"},
    {"clip_id", "001"},
    {"reel_id_full", "A001"},
    {"sensor_name", "Test Sensor"},
    {"sensor_id", "4"},
    {"pixel_aspect_ratio", "1"},
    {"flip_vertical", "0"},
    {"user_timecode_preference", "0"},
    {Keys::kStartEdgeTimecode, "01:00:00:00"},
    {Keys::kStartAbsoluteTimecode, "14:30:00:00"},
    {"genlock_setting", "0"},
    {"jamsync_setting", "0"},
    {"gmt_date", "20240621"},
    {"gmt_time", "123000"},
    {"local_date", "20240621"},
    {"local_time", "143000"},
    {"shutter_degrees", "180"},
    {"shutter_phase_offset", "0"},
    {Keys::kMinimumColorVersion, "1"},
};

void Require(bool inCondition, const std::string& inReason)
{
    if (!inCondition)
        throw std::runtime_error(inReason);
}

void RequireRange(const char* inWhat, std::uint32_t inValue, std::uint32_t inLowest, std::uint32_t inHighest)
{
    Require(inValue >= inLowest && inValue <= inHighest,
            std::string(inWhat) + " must be from " + FormatValue(inLowest) + " to " + FormatValue(inHighest));
}

void Check(const ClipRecipe& inRecipe)
{
    RequireRange("the width", inRecipe.mWidth, kSmallestSide, kLargestWidth);
    RequireRange("the height", inRecipe.mHeight, kSmallestSide, kLargestHeight);
    RequireRange("the number of frames", inRecipe.mFrames, 1, INT32_MAX);
    // Neither part of the rate may be 0, since the shutter time and the audio length are found by
    // dividing by them. The upper limit keeps them within the signed integers as which metadata is
    // read.
    RequireRange("the frame rate's numerator", inRecipe.mRateNumerator, 1, INT32_MAX);
    RequireRange("the frame rate's denominator", inRecipe.mRateDenominator, 1, INT32_MAX);
    RequireRange("the number of tracks", inRecipe.mTracks, 1, kMostTracks);
    RequireRange("the number of audio channels", inRecipe.mAudioChannels, 0, kMostAudioChannels);
}

void AddVideoItems(Metadata& ioMetadata, const ClipRecipe& inRecipe, velacore::UTF16View inPath)
{
    // The extension changes only this item; the samples are written the same way for both.
    const bool tev = velacore::utility::FileUtils::HasExtensionIgnoringCase(inPath, ".tev");
    // Half the duration of a frame, in line with the 180 degrees among the fixed items. At 24
    // frames a second it is 1/48 s, recorded as an exposure time of 20833 and a shutter fraction
    // of 48.
    const double shutterSeconds = 0.5 * inRecipe.mRateDenominator / inRecipe.mRateNumerator;
    ioMetadata.mItems.insert({
        {"vrwcode", tev ? "T-RAW" : "Uncompressed"},
        {"hdr_mode", inRecipe.mTracks > 1 ? "2" : "0"},
        {Keys::kRateNumerator, FormatValue(inRecipe.mRateNumerator)},
        {Keys::kRateDenominator, FormatValue(inRecipe.mRateDenominator)},
        {"exposure_time", FormatValue(std::llround(shutterSeconds * std::micro::den))},
        {"shutter_fractions", FormatValue(std::llround(1 / shutterSeconds))},
    });

    // The as-shot items come from default settings, for those fields that have a key. Values from
    // the recipe stay, since emplace does not replace them.
    const Settings initial;
    ForEachField([&](const auto& inField) {
        if (inField.mAsShotKey)
            ioMetadata.mItems.emplace(inField.mAsShotKey, FormatValue(initial.*inField.mMember));
    });
}

void AddAudioItems(Metadata& ioMetadata, std::uint32_t inChannels)
{
    // The mask has one bit for each channel: 2 channels give 3. The shift is done in 64 bits
    // because 32 channels would shift a 32-bit number by its whole width.
    ioMetadata.mItems.insert({
        {Keys::kSampleRate, FormatValue(kUsualSampleRate)},
        {Keys::kChannelMask, FormatValue((std::uint64_t{1} << inChannels) - 1)},
        {Keys::kAudioFormat, "0"},
        {"sample_size", "32"},
    });
}

Metadata MakeMetadata(const ClipRecipe& inRecipe, velacore::UTF16View inPath)
{
    // The first value for a key stays, so the recipe's go in first.
    Metadata metadata{{inRecipe.mMetadata.begin(), inRecipe.mMetadata.end()}};
    metadata.mItems.insert(std::begin(kFixedItems), std::end(kFixedItems));
    AddVideoItems(metadata, inRecipe, inPath);
    if (inRecipe.mAudioChannels > 0)
        AddAudioItems(metadata, inRecipe.mAudioChannels);
    // An empty value in the recipe first keeps the default out and is then removed here, which
    // lets a recipe leave an item out. This has to come after all the insertions.
    std::erase_if(metadata.mItems, [](const auto& inItem) { return inItem.second.empty(); });
    return metadata;
}

/// The item may say anything; what is recorded is still sound.
std::uint64_t GetRecordedSampleRate(const Metadata& inMetadata)
{
    // A rate of 500000 stays in the metadata as written, but the audio is made at 48000.
    const std::int32_t rate = inMetadata.GetInt(Keys::kSampleRate);
    return rate > 0 && rate <= kHighestSampleRate ? rate : kUsualSampleRate;
}

std::uint64_t CountAudioSamples(const ClipRecipe& inRecipe, std::uint64_t inSampleRate)
{
    if (inRecipe.mAudioChannels == 0)
        return 0;
    // Whole seconds and the remainder are converted apart, which keeps the products small. For 100
    // frames at 24000/1001 and 48000 Hz, 100100 ticks are 4 seconds and 4100 ticks: 192000 + 8200
    // = 200200 samples. A fraction of a sample is dropped.
    const std::uint64_t ticks = std::uint64_t{inRecipe.mFrames} * inRecipe.mRateDenominator;
    const std::uint64_t seconds = ticks / inRecipe.mRateNumerator;
    // At the highest rate a day has about 16.6 billion samples, well within what a valid header
    // allows.
    Require(seconds < kLongestAudioSeconds, "a clip with audio must be shorter than a day");
    return seconds * inSampleRate + ticks % inRecipe.mRateNumerator * inSampleRate / inRecipe.mRateNumerator;
}

void CheckWritten(velacore::Result inResult)
{
    Require(!velacore::ResultFailed(inResult), Kiln::DescribeFileResult(inResult));
}

void WriteAudio(Kiln::File& ioFile, const ClipHeader& inHeader, std::uint64_t inSampleRate)
{
    // The tones are whole numbers of hertz, so every second is like the first.
    std::vector<AudioWord> second;
    // One second, or all of the audio if that is shorter, is computed once and then written
    // repeatedly.
    for (std::uint64_t sample = 0; sample < std::min(inSampleRate, inHeader.mAudioSamples); ++sample)
    {
        for (std::uint64_t tone = 1; tone <= inHeader.mAudioChannels; ++tone)
        {
            const double turns =
                static_cast<double>(kFirstToneHertz * tone * sample) / static_cast<double>(inSampleRate);
            second.push_back(EncodeAudio(kToneLevel * std::sin(2 * std::numbers::pi * turns), inHeader.mAudioKind));
        }
    }
    // The last piece may be shorter: 200200 samples at 48000 Hz are four whole seconds and 8200
    // samples.
    for (std::uint64_t done = 0; done < inHeader.mAudioSamples; done += inSampleRate)
    {
        const std::uint64_t samples = std::min(inSampleRate, inHeader.mAudioSamples - done);
        CheckWritten(ioFile.Write(second.data(), samples * inHeader.mAudioChannels * sizeof(AudioWord)));
    }
}

/// Zeros from the end of the written bytes to where the header puts the next ones, which is less than a page.
void PadTo(Kiln::File& ioFile, std::uint64_t inWritten, std::uint64_t inNext)
{
    // A whole page of zeros, so one write covers any gap.
    static constexpr std::array<char, kPageBytes> kZeros{};
    if (inNext > inWritten)
        CheckWritten(ioFile.Write(kZeros.data(), inNext - inWritten));
}

void WriteFrames(Kiln::File& ioFile, const ClipHeader& inHeader, const Settings& inAsShot)
{
    // The scenes get the white balance that the metadata declares, so a recipe that sets other
    // as-shot values changes the samples as well.
    std::vector<SceneTrack> tracks;
    for (std::uint32_t track = 0; track < inHeader.mTracks; ++track)
        tracks.emplace_back(inHeader.mWidth, inHeader.mHeight, track, WhiteBalance{inAsShot.mKelvin, inAsShot.mTint});

    // Counts the bytes in the file so far, beginning at the end of the audio. Frames are the outer
    // loop and tracks the inner one, as in GetRowPosition; the other way round, positions would go
    // backwards and the samples would land in the wrong places.
    std::uint64_t written = inHeader.GetAudioPosition(inHeader.mAudioSamples);
    for (std::uint32_t frame = 0; frame < inHeader.mFrames; ++frame)
    {
        for (std::uint32_t track = 0; track < inHeader.mTracks; ++track)
        {
            const std::uint64_t position = inHeader.GetRowPosition(track, frame, 0);
            PadTo(ioFile, written, position);
            const std::span<const SensorSample> samples = tracks[track].Shoot(frame);
            CheckWritten(ioFile.Write(samples.data(), samples.size_bytes()));
            written = position + samples.size_bytes();
        }
    }
}

} // namespace

void MakeClip(const std::string& inPath, const ClipRecipe& inRecipe)
{
    // The recipe, the length of the metadata and that of the audio are all checked before the file
    // is created, so a bad recipe does not touch the disk.
    Check(inRecipe);
    const velacore::UTF16String path = velacore::UTF8ToUTF16(inPath);
    const Metadata metadata = MakeMetadata(inRecipe, path);
    const std::string items = EncodeMetadata(metadata);
    Require(items.size() <= kMostMetadataBytes, "the metadata is too long");

    // Taken from the finished metadata and not from the defaults, so that a usable rate in the
    // recipe governs both the sample count and the tones.
    const std::uint64_t sampleRate = GetRecordedSampleRate(metadata);
    // The magic and the version keep their defaults, so new clips are always paged.
    const ClipHeader header{
        .mMetadataBytes = static_cast<std::uint32_t>(items.size()),
        .mWidth = inRecipe.mWidth,
        .mHeight = inRecipe.mHeight,
        .mFrames = inRecipe.mFrames,
        .mTracks = inRecipe.mTracks,
        .mAudioChannels = inRecipe.mAudioChannels,
        .mAudioKind = metadata.GetInt(Keys::kAudioFormat) == 1 ? AudioKind::Float : AudioKind::Integer,
        .mAudioSamples = CountAudioSamples(inRecipe, sampleRate),
    };

    Kiln::File file;
    CheckWritten(file.Create(path));
    CheckWritten(file.Write(&header, sizeof header));
    CheckWritten(file.Write(items.data(), items.size()));
    WriteAudio(file, header, sampleRate);
    WriteFrames(file, header, ReadAsShotSettings(metadata));
    // Closed explicitly so that a failure at this point is reported as well.
    CheckWritten(file.Close());
}

} // namespace VireoSDK
