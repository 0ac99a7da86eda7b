// What a raw frame holds, by the byte offsets at which the host reads it.

#include "DecodeTest.h"

#include "VireoSDK/Clip.h"

namespace Testing {
namespace {

// A full-size track is 128 by 64 pixels of 2 bytes, 16384 bytes in all.
constexpr std::size_t kTrackBytes = 128 * 64 * 2;

/// A clip's file ends with its frames, each its tracks in turn, and a full-size raw frame is the track as stored.
std::string ReadStoredTrack(const std::string& inPath, std::size_t inTracksFromEnd)
{
    const std::string file = ReadFile(inPath);
    // The count starts at 1 for the last track. With 0 the result would be an empty string, and a
    // count beyond the file's start makes substr throw.
    return file.substr(file.size() - inTracksFromEnd * kTrackBytes, kTrackBytes);
}

// Builds the expected header byte by byte and compares it whole. Bytes that are not set here stay
// zero, so the gaps between the fields are checked as well.
TEST_P(RawRoad, TheHeaderDescribesTheJob)
{
    VireoSDK::ClipRecipe recipe = SmallHdrClip();
    // A value other than 1, to show that the header's flag at byte 488 is still written as plain
    // 1.
    recipe.mMetadata["flip_vertical"] = "7";
    const std::string path = MakeClip(recipe, "hdr.vrw");
    const Host::Clip& clip = OpenClip(path);
    FrameRequest request = clip.MakeRequest(2, mFormat);
    // Less than half of 128 by 64, yet the frame is decoded at half size: a quarter of the track,
    // 4096 bytes.
    request.mFormat = {60, 30, mFormat};
    Poke<float>(request.mOptions, Record::kKelvin, 3200);
    Poke<int>(request.mOptions, Record::kHDRMode, 3);
    // The flag at byte 488 is expected to be set nonetheless: the header tells what the clip says,
    // not what the record does.
    Poke<std::uint8_t>(request.mOptions, Record::kUseCameraOrientation, 0);

    SdkImageProcessingSettings settings;
    VireoSDK::Clip(path.c_str()).GetDefaultSettings(settings);
    settings.mKelvin = 3200;

    std::string header(496, '\0');
    Poke<std::uint64_t>(header, 16, 496);
    // The picture's 4096 bytes start at offset 1024, so the whole frame takes 5120, the value at
    // offset 40.
    Poke<std::uint64_t>(header, 24, kTrackBytes / 4);
    Poke<std::uint64_t>(header, 32, 1024);
    Poke<std::uint64_t>(header, 40, kTrackBytes / 4 + 1024);
    PokeBytes(header, 48, AsBytes(settings));
    Poke<std::uint32_t>(header, 448, 0x44485247);
    Poke<std::int64_t>(header, 456, 60);
    Poke<std::int64_t>(header, 464, 30);
    Poke<std::uint64_t>(header, 472, 2);
    // Track 1, because the record asks for HDR mode 3.
    Poke<std::int64_t>(header, 480, 1);
    Poke<std::uint8_t>(header, 488, 1);

    const std::string frame = BytesOf(clip.GetFrame(request));
    EXPECT_SAME_BYTES(frame.substr(0, 496), header);
    EXPECT_EQ(frame.size(), kTrackBytes / 4 + 1024);
    EXPECT_EQ(BytesOf(mClip.GetFrame(mRequest)).at(488), 0) << "a clip that is not flipped";
}

// Mode 4 gives the first track here, whereas a developed frame of the same mode fails.
TEST_P(RawRoad, OnlyHdrMode3GivesTheSecondTrack)
{
    const std::string path = MakeClip(SmallHdrClip(), "hdr.vrw");
    const Host::Clip& clip = OpenClip(path);
    FrameRequest request = clip.MakeRequest(1, mFormat);
    for (const int mode : {-1, 0, 1, 2, 3, 4})
    {
        Poke<int>(request.mOptions, Record::kHDRMode, mode);
        const std::string frame = BytesOf(clip.GetFrame(request));
        // Counted from the end, the last frame's tracks are 1 and 2, so frame 1 has its second
        // track at 3 and its first at 4.
        const int track = mode == 3 ? 1 : 0;
        EXPECT_EQ(Peek<std::int64_t>(frame, 480), track) << "mode " << mode;
        EXPECT_TRUE(frame.substr(1024) == ReadStoredTrack(path, 4 - track)) << "mode " << mode;
    }
}

// The memory that was allocated once is what the host gets. The counts are absolute, so no other
// frame may be decoded before.
TEST_P(RawRoad, TheFrameIsNeverCopied)
{
    mClip.GetFrame(mRequest);
    EXPECT_EQ(mFaults.Calls("media.memory"), 1);
    EXPECT_EQ(mFaults.Calls("host.convert"), 0);
}

// The bad width is logged as a failed assertion, and the request still yields a frame.
TEST_P(RawRoad, AWidthOfZeroIsReportedAndDecodedAtHalfSize)
{
    FrameRequest request = mRequest;
    request.mFormat.mWidth = 0;
    EXPECT_EQ(mImporter->Initiate(request), 0);
    EXPECT_EQ(Peek<std::uint32_t>(BytesOf(AwaitFrame(request)), 448), 0x44485250u);
    EXPECT_THAT(mLog.Problems(), ElementsAre(HasSubstr("\"inRequestedWidth > 0\"")));
}

TEST_P(RawRoad, ACachedFrameDevelopsWithItsLutAfterNewerLoadsOfTheFile)
{
    const std::string lut = WriteFile(mFolder / "look.cube", ConstantLut(1, 0, 0));
    FrameRequest request = mRequest;
    Poke<std::uint8_t>(request.mOptions, Record::kLutEnabled, 1);
    PokeText(request.mOptions, Record::kLutPath, Record::kLutPathSize, lut.c_str());
    EXPECT_EQ(mImporter->Initiate(request), 0);
    const std::string frame = BytesOf(AwaitFrame(request));
    // Stops here on failure, as everything below reads fields out of the header.
    ASSERT_FALSE(frame.empty());

    // Others load the file as it changes: another clip's sidecar, the dialog.
    for (const float green : {0.25f, 0.5f, 0.75f})
        VireoSDK::LoadLutFile(WriteFile(mFolder / "look.cube", ConstantLut(0, green, 1)).c_str(), 0);

    // The host develops the frame by its header.
    const auto settings = Peek<SdkImageProcessingSettings>(frame, 48);
    // Width and height come from the header, one 4-byte word to a pixel.
    std::vector<std::uint32_t> pixels(Peek<std::int64_t>(frame, 456) * Peek<std::int64_t>(frame, 464));
    const SdkDecodeJob job{.mMode = SdkDecodeMode{Peek<std::uint32_t>(frame, 448)},
                           .mBuffer = pixels.data(),
                           .mBufferSize = pixels.size() * sizeof pixels[0],
                           .mSettings = &settings};
    const VireoSDK::Clip clip((mFolder / "clip.vrw").c_str());
    // Track and frame number are read from the header too, so this decode uses nothing of the
    // request. Red proves that the handle in the copied settings still leads to the LUT of that
    // time.
    EXPECT_EQ(clip.DecodeVideoFrame(Peek<std::int64_t>(frame, 480), Peek<std::uint64_t>(frame, 472), job),
              VireoSDK::kStatusOK);
    EXPECT_EQ(pixels[0], 0xFFFF0000) << "red, as the LUT was when the frame was decoded";
}

// On either road both raw formats must reach the same decoder, so its trace for frame 0 appears
// twice.
TEST_P(RawRoad, TheClipChoosesTheDecoderWhicheverRawFormatIsAskedFor)
{
    for (const CvPixelFormat format : {CvPixelFormat::RawCPU, CvPixelFormat::RawGPU})
        mClip.GetFrame(mClip.MakeRequest(0, format));
    EXPECT_EQ(mLog.Count("Submitting " + mDecoderName + " for frame 0"), 2);

    // The clip's own cpu_only entry wins even on the GPU road. Asking for frame 1 keeps its trace
    // apart from those of frame 0.
    const Host::Clip& cpuOnly = OpenClip(MakeClip(SmallClip({{"cpu_only", "1"}}), "cpu.vrw"));
    cpuOnly.GetFrame(cpuOnly.MakeRequest(1, mFormat));
    EXPECT_EQ(mLog.Count("Submitting Async CPU decoder for frame 1"), 1);
}

} // namespace
} // namespace Testing
