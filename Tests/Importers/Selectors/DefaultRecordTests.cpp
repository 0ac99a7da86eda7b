/*
 * Checks the settings record that a clip gets when the host has stored none, byte by byte where
 * possible. The record is reached by three roads: the options that the host keeps for the clip,
 * selector 72 in its quiet form, and the block of selector 77. Tests change the clip's metadata or
 * its sidecar, load or open the clip again, and peek at single fields. The roads agree for a plain
 * clip but differ once a camera LUT or an HDR choice in the sidecar comes into play.
 */
#include "SelectorTest.h"

#include "VireoSDK/Clip.h"

namespace Testing {
namespace {

using namespace Record;

class DefaultRecord : public SelectorTest
{
protected:
    /// Selector 72 in its quiet form.
    int AskQuietly(void* inInstance, std::string& ioBuffer)
    {
        // The buffer's real size is passed as the room available, so the string must already have
        // kSize bytes when a full record is wanted.
        imGetInstancePrefsRec record = {inInstance, ioBuffer.data(), static_cast<std::uint32_t>(ioBuffer.size()), 1};
        return Call(72, &record);
    }

    /// The default record after the SDK has written the settings into the sidecar.
    std::string MakeRecordFrom(const SdkImageProcessingSettings& inSettings)
    {
        EXPECT_EQ(VireoSDK::Clip(mPath.c_str()).WriteVmdSettings(inSettings), 0);
        // The clip has been open since the fixture was built, so the record must be loaded again,
        // from no stored options, before the new sidecar shows in it.
        mClip.LoadOptions({});
        return mClip.GetOptions();
    }

    const std::string mPath = MakeClip(SmallHdrClip(), "A001/clip.vrw");
    Host::Clip& mClip = OpenClip(mPath);
};

TEST_F(DefaultRecord, IsTheSameOnEveryRoadAndDescribesTheClip)
{
    const Host::Clip& clip =
        OpenClip(SmallClip({{"user_timecode_preference", "1"}, {"iso", "1280"}, {"white_balance_kelvin", "3200"}}));
    const std::string record = clip.GetOptions();
    // These two checks tie the image settings to the clip's metadata. The comparison below cannot
    // do so, because it copies that part of the expected bytes from the record itself.
    EXPECT_EQ(Peek<int>(record, kISO), 1280);
    EXPECT_EQ(Peek<float>(record, kKelvin), 3200);

    // Starting from zeros means that a byte not set below has to be zero in the record too.
    std::string expected(kSize, '\0');
    PokeBytes(expected, kImageSettings, record.substr(kImageSettings, kImageSettingsSize));
    PokeText(expected, kPresetName, kPresetNameSize, u"As Shot");
    Poke<std::uint8_t>(expected, kUseCameraOrientation, 1);
    for (const auto& [byte, value] : std::map<std::size_t, int>{{kVersion, 25},
                                                                {kTimecodePreference, 1},
                                                                {kHDRMode, 2},
                                                                {kTrackCount, 1},
                                                                {kOriginalWidth, 128},
                                                                {kOriginalHeight, 64}})
        Poke<int>(expected, byte, value);
    EXPECT_SAME_BYTES(record, expected);

    // The filler shows that the zeros are really written and not just left over from the buffer.
    std::string quiet(kSize, kUntouched);
    EXPECT_EQ(AskQuietly(clip.GetInstance(), quiet), 0);
    EXPECT_SAME_BYTES(quiet, expected);

    imSourceSettingsBlock block;
    std::memset(&block, kUntouched, sizeof block);
    EXPECT_EQ(Perform(clip, 77, block), 0);
    EXPECT_SAME_BYTES(AsBytes(block.mOptions), expected);
}

TEST_F(DefaultRecord, NeedsAClipAndRoom)
{
    // A null buffer of size 0 asks for the size: the answer is 0, and the size comes back in the
    // record.
    imGetInstancePrefsRec sizeQuery = {mClip.GetInstance(), nullptr, 0, 1};
    EXPECT_EQ(Call(72, &sizeQuery), 0);
    EXPECT_EQ(std::uint32_t{sizeQuery.mOptionsSize}, kSize);

    std::string buffer(kSize, kUntouched);
    for (const std::uint8_t quiet : {0, 1})
    {
        // One byte too few is refused in both forms, with no shortened record written.
        imGetInstancePrefsRec tooSmall = {mClip.GetInstance(), buffer.data(), kSize - 1, quiet};
        EXPECT_EQ(Call(72, &tooSmall), 5);
    }

    // Without its decoders the clip cannot describe itself, so the quiet form answers 2, while the
    // size query still works because the size does not depend on the clip.
    ReleaseDecoders(mClip);
    EXPECT_EQ(AskQuietly(mClip.GetInstance(), buffer), 2);
    EXPECT_EQ(Call(72, &sizeQuery), 0);
    EXPECT_SAME_BYTES(buffer, std::string(kSize, kUntouched));
}

TEST_F(DefaultRecord, NamesTheLutOfTheSidecar)
{
    const std::string elsewhere = WriteFile(mFolder / "looks/far.cube", ConstantLut(0, 1, 0));
    WriteFile(mFolder / "A001/near.cube", ConstantLut(1, 0, 0));
    WriteFile(mFolder / "A001/broken.cube", "no table");

    // A LUT beside the clip is recorded as the word SideCarLut, and one elsewhere by its full
    // path. A LUT that cannot be read or found, or a sidecar that is cut short, gives an empty
    // path.
    for (const auto& [sidecar, expected] :
         std::map<std::string, std::string>{{SidecarNaming("near.cube"), "SideCarLut"},
                                            {SidecarNaming(elsewhere), elsewhere},
                                            {SidecarNaming("broken.cube"), ""},
                                            {SidecarNaming("missing.cube"), ""},
                                            {"<vmd", ""}})
    {
        SCOPED_TRACE(sidecar);
        WriteFile(mFolder / "A001/clip.vmd", sidecar);
        const std::string record = OpenClip(mPath).GetOptions();
        EXPECT_EQ(PeekText(record, kLutPath), expected);
        // Path, handle and enabled flag go together: a record with an empty path must have neither
        // a handle nor the flag.
        EXPECT_EQ(Peek<std::uint64_t>(record, kLutHandle) != 0, !expected.empty());
        EXPECT_EQ(Peek<std::uint8_t>(record, kLutEnabled) != 0, !expected.empty());
    }
}

TEST_F(DefaultRecord, NamesTheSidecarsLutAsSuchWhenItsPathDoesNotFit)
{
    std::string deep = mFolder.Path();
    // Each turn adds 201 characters until the folder alone is at least as long as the path field.
    // Names of 200 letters stay below the usual limit of 255 for one path component.
    while (deep.size() < kLutPathSize)
        deep += '/' + std::string(200, 'd');
    WriteFile(mFolder / "A001/clip.vmd", SidecarNaming(WriteFile(deep + "/look.cube", ConstantLut(1, 0, 0))));
    const std::string record = OpenClip(mPath).GetOptions();
    EXPECT_EQ(PeekText(record, kLutPath), "SideCarLut");
    EXPECT_EQ(Peek<std::uint8_t>(record, kLutEnabled), 1);
}

TEST_F(DefaultRecord, TheCamerasLutNamesThePathOfANewStoredRecord)
{
    const std::string ofCamera = WriteFile(mFolder / "looks/camera.cube", ConstantLut(0, 1, 0));
    WriteFile(mFolder / "near.cube", ConstantLut(1, 0, 0));
    WriteFile(GetSidecarPath(), SidecarNaming("near.cube"));
    const Host::Clip& clip = OpenClip(SmallClip({{"lut_file", ofCamera}}));
    // The camera's LUT takes precedence over the sidecar's in the path of the stored record,
    // whereas the quiet answer below still names the sidecar's.
    EXPECT_EQ(PeekText(clip.GetOptions(), kLutPath), ofCamera);

    std::string quiet(kSize, '\0');
    EXPECT_EQ(AskQuietly(clip.GetInstance(), quiet), 0);
    EXPECT_EQ(PeekText(quiet, kLutPath), "SideCarLut");
}

TEST_F(DefaultRecord, KeepsKnownCodesAndReplacesTheOthers)
{
    const std::vector<int> gammaCurves = {12, 11, 10, 7, 9, 0, 1, 8, 14, 15, 16, 18, 4, 5, 2, 3};
    const std::vector<int> colorSpaces = {12, 9, 11, 8, 6, 3, 15, 13, 16, 1, 4, 17, 5, 0, 2};
    // The sweep goes past both ends of the two lists, which have different gaps. Code 6 stays as a
    // colour space but becomes 15 as a gamma curve; code 7 stays as a gamma curve but becomes 1 as
    // a colour space.
    for (int code = -1; code <= 20; ++code)
    {
        const std::string record = MakeRecordFrom({.mGammaCurve = code, .mColorSpace = code});
        EXPECT_EQ(Peek<int>(record, kGammaCurve), std::ranges::count(gammaCurves, code) ? code : 15);
        EXPECT_EQ(Peek<int>(record, kColorSpace), std::ranges::count(colorSpaces, code) ? code : 1);
    }
}

TEST_F(DefaultRecord, IsHeldToTheSdksLimits)
{
    SdkImageProcessingSettings limited = {.mKelvin = 1e9f};
    const std::string record = MakeRecordFrom(limited);
    // The record is made from the raw value first, and the SDK's own limit is applied to the copy
    // here afterwards. The last check makes sure that the limit did change 1e9, as otherwise an
    // unlimited record would pass.
    VireoSDK::LimitProcessingSettings(limited);
    EXPECT_EQ(Peek<float>(record, kKelvin), limited.mKelvin);
    EXPECT_LT(limited.mKelvin, 1e9f);
}

TEST_F(DefaultRecord, TakesTheHdrChoiceOfTheSidecarWhenItIsStored)
{
    // With a blend, the mode is 1 for SmoothMotion and 0 for the default kind, and the bias
    // becomes the blend value. Without one, track 0 gives mode 2 and a later track mode 3.
    // INT64_MAX would turn into -1 if the track were narrowed to 32 bits before that test.
    const struct
    {
        bool mBlends;
        SdkHdrProcessingSettings mSettings;
        std::int64_t mTrack;
        int mMode;
        float mBlend;
    } kCases[] = {{true, {.mBlendKind = SdkHdrBlendKind::SmoothMotion, .mBias = -0.5f}, 0, 1, -0.5f},
                  {false, {}, 0, 2, 0},
                  {false, {}, 1, 3, 0},
                  {false, {}, INT64_MAX, 3, 0},
                  {true, {.mBias = 0.25f}, 0, 0, 0.25f}};

    for (const auto& choice : kCases)
    {
        ASSERT_EQ(VireoSDK::Clip(mPath.c_str()).WriteVmdHdrSettings(choice.mBlends, choice.mSettings, choice.mTrack),
                  0);
        mClip.LoadOptions({});
        EXPECT_EQ(Peek<int>(mClip.GetOptions(), kHDRMode), choice.mMode);
        EXPECT_EQ(Peek<float>(mClip.GetOptions(), kHDRBlend), choice.mBlend);
    }

    std::string quiet(kSize, '\0');
    EXPECT_EQ(AskQuietly(mClip.GetInstance(), quiet), 0);
    // The last case left a blend in the sidecar, which gave the stored record mode 0; the quiet
    // answer does not take that choice over.
    EXPECT_EQ(Peek<int>(quiet, kHDRMode), 2);
}

} // namespace
} // namespace Testing
