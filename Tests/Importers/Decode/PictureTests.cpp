// Developed frames, held against what the SDK gives when it is called directly.

#include "DecodeTest.h"

#include "VireoSDK/Clip.h"

#include <set>

namespace Testing {
namespace {

// A row is 128 pixels of 4 bytes, 512 bytes in all.
constexpr std::size_t kRowBytes = 128 * 4;

// What a test expects the plug-in to ask of the SDK. Left at its defaults it is frame 0, first
// track, full size, in bytes. With mBlend set, mTrack is not used.
struct BareDecode
{
    std::uint64_t mFrame = 0;
    std::uint64_t mTrack = 0;
    SdkDecodeMode mMode = SdkDecodeMode::FullPremium;
    std::uint32_t mScale = 1;
    SdkPixelType mPixelType = SdkPixelType::BGRA8;
    std::optional<SdkHdrProcessingSettings> mBlend = {};
    // Has to agree with the records that tests leave unchanged, or their frames could not match a
    // default BareDecode.
    float mKelvin = 5600;
};

// Opens the clip anew through the SDK, so the result does not depend on what the plug-in has
// cached. A failed decode is reported, and the buffer is returned all the same.
std::string Develop(const std::string& inPath, const BareDecode& inDecode)
{
    const VireoSDK::Clip clip(inPath.c_str());
    SdkImageProcessingSettings settings;
    clip.GetDefaultSettings(settings);
    settings.mKelvin = inDecode.mKelvin;

    // Each side is rounded down by itself. For 203 by 99 at scale 2 that gives 101 * 49 = 4949
    // pixels, or 19796 bytes with 4 bytes to a pixel; float pixels take 16.
    const std::size_t pixels = (clip.GetWidth() / inDecode.mScale) * (clip.GetHeight() / inDecode.mScale);
    std::string picture(pixels * (inDecode.mPixelType == SdkPixelType::BGRA8 ? 4 : 16), '\0');
    const SdkDecodeJob job = {.mMode = inDecode.mMode,
                              .mPixelType = inDecode.mPixelType,
                              .mBuffer = picture.data(),
                              .mBufferSize = picture.size(),
                              .mSettings = &settings,
                              .mHdrSettings = inDecode.mBlend ? &*inDecode.mBlend : nullptr};
    // A blend is decoded by frame alone and takes its kind and bias from the job, while a plain
    // decode names its track.
    EXPECT_EQ(inDecode.mBlend ? clip.DecodeVideoFrame(inDecode.mFrame, job)
                              : clip.DecodeVideoFrame(inDecode.mTrack, inDecode.mFrame, job),
              VireoSDK::kStatusOK);
    return picture;
}

using Picture = DecodeTest;

TEST_F(Picture, IsTheSdksForTheRequestsFrameSizeFormatAndSettings)
{
    using enum SdkDecodeMode;
    // Bytes and floats part ways only at scale 2, where floats get the premium mode.
    const struct
    {
        std::uint32_t mScale;
        SdkDecodeMode mModeOfBytes;
        SdkDecodeMode mModeOfFloats;
    } sizes[] = {{1, FullPremium, FullPremium},
                 {2, HalfGood, HalfPremium},
                 {4, QuarterGood, QuarterGood},
                 {8, EighthGood, EighthGood},
                 {16, SixteenthGood, SixteenthGood}};

    // Neither side divides evenly by any scale above 1, so a wrong rounding would give a picture
    // of another size.
    const std::string path = MakeClip({.mWidth = 203, .mHeight = 99, .mFrames = 3});
    const Host::Clip& clip = OpenClip(path);
    for (const auto& size : sizes)
    {
        for (const bool floats : {false, true})
        {
            FrameRequest request =
                clip.MakeRequest(2, floats ? CvPixelFormat::BGRX32f : CvPixelFormat::BGRX8u, size.mScale);
            // Differs from the default of BareDecode, so the pictures match only if the record's
            // value reaches the decoder.
            Poke<float>(request.mOptions, Record::kKelvin, 3200);
            const BareDecode bare = {.mFrame = 2,
                                     .mMode = floats ? size.mModeOfFloats : size.mModeOfBytes,
                                     .mScale = size.mScale,
                                     .mPixelType = floats ? SdkPixelType::BGRAFloat : SdkPixelType::BGRA8,
                                     .mKelvin = 3200};
            EXPECT_TRUE(BytesOf(clip.GetFrame(request)) == Develop(path, bare))
                << "scale " << size.mScale << ", floats " << floats;
        }
    }
    // Five scales in two formats make ten frames.
    EXPECT_EQ(mFaults.Calls("host.convert"), 10) << "one copy for each frame";
}

TEST_F(Picture, IsFlippedOnlyWhenClipAndRecordBothSaySo)
{
    for (const bool clipSays : {false, true})
    {
        const std::string path = MakeClip(SmallClip({{"flip_vertical", clipSays ? "1" : "0"}}));
        const Host::Clip& clip = OpenClip(path);
        const std::string upright = Develop(path, {});
        std::string flipped;
        // Takes the rows from last to first. With 1024 bytes, bytes 512 to 1023 come first and
        // then 0 to 511. The size must be a multiple of kRowBytes, or the unsigned end would wrap
        // instead of reaching 0.
        for (std::size_t end = upright.size(); end > 0; end -= kRowBytes)
            flipped += upright.substr(end - kRowBytes, kRowBytes);

        for (const bool recordSays : {false, true})
        {
            FrameRequest request = clip.MakeRequest(0);
            Poke<std::uint8_t>(request.mOptions, Record::kUseCameraOrientation, recordSays);
            EXPECT_TRUE(BytesOf(clip.GetFrame(request)) == (clipSays && recordSays ? flipped : upright))
                << "clip " << clipSays << ", record " << recordSays;
        }
    }
}

// Sets the blend value for each mode, so the mode alone decides whether it has an effect.
FrameRequest WithHdrMode(const Host::Clip& inClip, int inMode)
{
    FrameRequest request = inClip.MakeRequest(0);
    Poke<int>(request.mOptions, Record::kHDRMode, inMode);
    Poke<float>(request.mOptions, Record::kHDRBlend, 0.5f);
    return request;
}

TEST_F(Picture, OfAnHdrClipIsTheBlendOrTrackOfTheRecord)
{
    const SdkHdrProcessingSettings simple = {.mBlendKind = SdkHdrBlendKind::Simple, .mBias = 0.5f};
    const SdkHdrProcessingSettings motion = {.mBlendKind = SdkHdrBlendKind::SmoothMotion, .mBias = 0.5f};
    // Modes -1 and 0 give the simple blend and mode 1 the smooth one. From 2 on the track is the
    // mode less 2, so mode 3 is track 1.
    const std::pair<int, BareDecode> modes[] = {
        {-1, {.mBlend = simple}}, {0, {.mBlend = simple}}, {1, {.mBlend = motion}}, {2, {}}, {3, {.mTrack = 1}}};

    const std::string path = MakeClip(SmallHdrClip());
    const Host::Clip& clip = OpenClip(path);
    std::set<std::string> pictures;
    for (const auto& [mode, bare] : modes)
    {
        const std::string picture = BytesOf(clip.GetFrame(WithHdrMode(clip, mode)));
        EXPECT_TRUE(picture == Develop(path, bare)) << "mode " << mode;
        pictures.insert(picture);
    }
    // Five modes give four pictures, as -1 and 0 share one. This also proves that the comparisons
    // above can tell the modes apart.
    EXPECT_EQ(pictures.size(), 4u);
    EXPECT_EQ(TryFrame(clip, WithHdrMode(clip, 4)), 5) << "there is no third track";
}

// Modes 0 and 3 would give a blend and the second track on an HDR clip. Frames are fetched through
// the asynchronous importer here, so the choice of track is covered on that way too.
TEST_F(Picture, OfAnyOtherClipIsItsFirstTrackWhateverTheRecordSays)
{
    VireoSDK::ClipRecipe twoTracks = SmallHdrClip();
    // The tracks of the HDR recipe remain, so the number of tracks alone must not make a clip
    // count as HDR.
    twoTracks.mMetadata["hdr_mode"] = "1";
    for (const VireoSDK::ClipRecipe& recipe : {twoTracks, SmallClip({{"hdr_mode", "2"}})})
    {
        const std::string path = MakeClip(recipe);
        const Host::Clip& clip = OpenClip(path);
        const Host::AsyncImporter importer(clip);
        for (const int mode : {0, 3})
        {
            const FrameRequest request = WithHdrMode(clip, mode);
            importer.Initiate(request);
            EXPECT_TRUE(BytesOf(AwaitFrame(request)) == Develop(path, {}))
                << recipe.mTracks << " tracks, mode " << mode;
        }
    }
}

} // namespace
} // namespace Testing
