/*
 * Checks the commands that fill, save and reset a clip's settings, and the sidecar that a save
 * writes and a reset reads. Run copies mRecord and mLutName into a block, performs one command and
 * copies both back. A test therefore edits the record, runs a command, and then looks at the
 * record or, through the SDK, at the sidecar. The two LUT files stand for two ways of naming one:
 * the far LUT goes by its full path, the near one through the path SideCarLut, which means the LUT
 * that the sidecar names.
 */
#include "SelectorTest.h"

#include "VireoSDK/Clip.h"
#include "VireoSDK/SidecarLimits.h"

#include <unistd.h>

namespace Testing {
namespace {

using namespace Record;

constexpr std::uint32_t kFill = 1;
constexpr std::uint32_t kSave = 2;
constexpr std::uint32_t kReset = 3;

class SettingsCommand : public SelectorTest
{
protected:
    /// On mRecord and mLutName.
    int Run(std::uint32_t inCommand)
    {
        imSourceSettingsBlock block{};
        // mRecord must hold at least kSize bytes, or the copy reads past its end.
        std::memcpy(block.mOptions, mRecord.data(), kSize);
        block.mLutName.Set(mLutName);
        const int result = Perform(mClip, inCommand, block);
        // Copied back after a failure as well, so that a test can see whether a refused command
        // left the record and the name alone.
        mRecord = AsBytes(block.mOptions);
        mLutName = block.mLutName.Get();
        return result;
    }

    // Leaves the handle as it is, so a record can name one LUT by its path and hold another by its
    // handle.
    void ChooseLut(const std::string& inPath, std::uint8_t inEnabled = 1)
    {
        Poke<std::uint8_t>(mRecord, kLutEnabled, inEnabled);
        PokeText(mRecord, kLutPath, kLutPathSize, inPath.c_str());
    }

    /// As the SDK reads them from the sidecar.
    SdkImageProcessingSettings GetSavedSettings() const
    {
        SdkImageProcessingSettings settings;
        // A new SDK clip takes the settings from the file, not from anything that mClip holds.
        VireoSDK::Clip(mPath.c_str()).GetDefaultSettings(settings);
        return settings;
    }

    std::string GetSavedLutName() const
    {
        const char* name = VireoSDK::GetLutName(GetSavedSettings().mLutHandle);
        // A handle without a name gives null, from which no string may be built.
        return name ? name : "";
    }

    const std::string mPath = MakeClip(SmallHdrClip());
    const std::string mNearLut = WriteFile(mFolder / "near.cube", ConstantLut(1, 0, 0));
    const std::string mFarLut = WriteFile(mFolder / "looks/far.cube", ConstantLut(0, 1, 0));
    // The members below depend on this order: the clip needs the file at mPath, and mRecord starts
    // as a copy of the clip's record.
    const Host::Clip& mClip = OpenClip(mPath);
    std::string mRecord = mClip.GetOptions();
    std::string mLutName = "the host's";
};

TEST_F(SettingsCommand, EveryImageSettingReachesItsByteInTheSdkAndComesBack)
{
    // The byte in the record, the byte in the SDK's settings, and a count or a value.
    using Field = std::array<std::uint32_t, 3>;
    // The offsets are those of the first float in a run. Nine floats from byte 17 end at 53, where
    // the next integer starts.
    const Field kFloatRuns[] = {{17, 20, 9}, {73, 88, 11}, {129, 152, 41}, {301, 320, 11}};
    const Field kIntegers[] = {{9, 12, 2},    {53, 56, 1280}, {57, 64, 18},   {61, 68, 15},  {65, 72, 100},
                               {69, 80, 700}, {117, 132, 1},  {121, 136, 2},  {125, 140, 3}, {297, 316, 0},
                               {357, 380, 2}, {361, 384, 4},  {365, 388, 500}};
    const Field kFlags[] = {{293, 144, 1}, {373, 364, 0}};

    std::string expected(AsBytes(SdkImageProcessingSettings()));
    // Puts the value on both sides, so the expected bytes come from the table and not from the
    // importer's own mapping.
    const auto set = [&](std::size_t inRecordByte, std::size_t inSdkByte, auto inValue) {
        PokeBytes(mRecord, inRecordByte, AsBytes(inValue));
        PokeBytes(expected, inSdkByte, AsBytes(inValue));
    };

    set(13, 16, 4321.f);
    // Each float is 0.0123 above the one before, so two fields that change places are noticed. The
    // 72 floats end near 0.89.
    float distinct = 0;
    for (const auto& [recordByte, sdkByte, count] : kFloatRuns)
        for (std::size_t i = 0; i < count; ++i)
            set(recordByte + 4 * i, sdkByte + 4 * i, distinct += 0.0123f);
    for (const auto& [recordByte, sdkByte, value] : kIntegers)
        set(recordByte, sdkByte, value);

    // The flags are 1 and 0 in the first round, 0 and 1 in the second. They differ in both, so an
    // exchange shows, and each takes both values.
    for (const std::uint32_t flip : {0, 1})
    {
        for (const auto& [recordByte, sdkByte, value] : kFlags)
            set(recordByte, sdkByte, static_cast<std::uint8_t>(value ^ flip));
        ASSERT_EQ(Run(kSave), 0);
        EXPECT_SAME_BYTES(AsBytes(GetSavedSettings()), expected);
        EXPECT_SAME_BYTES(OpenClip(mPath).GetOptions(), mRecord);
    }
}

TEST_F(SettingsCommand, SaveWritesTheHdrChoice)
{
    // The four saves go to one sidecar, so modes 2 and 3 also show that the blend saved for mode 1
    // is gone.
    for (const int mode : {0, 1, 2, 3})
    {
        SCOPED_TRACE(mode);
        Poke<int>(mRecord, kHDRMode, mode);
        Poke<float>(mRecord, kHDRBlend, 0.5f);
        ASSERT_EQ(Run(kSave), 0);

        SdkHdrProcessingSettings blend;
        std::uint64_t track = 0;
        // Modes 0 and 1 are blends and keep the bias of 0.5. Modes 2 and 3 choose track 0 or 1,
        // and no bias is saved.
        EXPECT_EQ(VireoSDK::Clip(mPath.c_str()).GetVmdHdrProcessingSettings(blend, track), mode < 2 ? 1 : 0);
        EXPECT_EQ(static_cast<std::uint32_t>(blend.mBlendKind), mode == 1 ? 0x4844524Du : 0x48445253u);
        EXPECT_EQ(blend.mBias, mode < 2 ? 0.5f : 0);
        EXPECT_EQ(track, mode == 3 ? 1u : 0u);
    }
}

TEST_F(SettingsCommand, SaveResolvesTheLutByItsPathOnlyWhenItIsOn)
{
    WriteFile(GetSidecarPath(), SidecarNaming("near.cube"));
    // This path stands for the LUT that the sidecar names, so the sidecar has to exist before the
    // save.
    ChooseLut("SideCarLut");
    EXPECT_EQ(Run(kSave), 0);
    EXPECT_EQ(GetSavedLutName(), "near.cube");

    ChooseLut(mFarLut);
    EXPECT_EQ(Run(kSave), 0);
    EXPECT_EQ(GetSavedLutName(), mFarLut);
    EXPECT_EQ(GetSavedSettings().mLutEnabled, 1);

    // With the LUT off, a path that leads nowhere does not stop the save, and the LUT of the
    // handle is the one written.
    ChooseLut(mFolder / "missing.cube", 0);
    Poke<std::uint64_t>(mRecord, kLutHandle, VireoSDK::LoadLutFile(mNearLut.c_str(), 0));
    EXPECT_EQ(Run(kSave), 0);
    EXPECT_EQ(GetSavedLutName(), "near.cube");
    EXPECT_EQ(GetSavedSettings().mLutEnabled, 0);
}

TEST_F(SettingsCommand, SaveFindsTheSidecarsLutInAnySidecarThatListsIt)
{
    std::string comments;
    // As many comments as the limit allows, all ahead of the looks: a reader that gives up earlier
    // never reaches the LUT.
    for (std::size_t comment = 0; comment < VireoSDK::sidecar::kMostComments; ++comment)
        comments += "<!-- a note -->";
    std::string sidecar = SidecarNaming("near.cube");
    WriteFile(GetSidecarPath(), sidecar.insert(sidecar.find("<looks2>"), comments));
    // The clip was opened before this sidecar existed. The list shows that the importer finds the
    // LUT in it, before the save depends on that.
    ASSERT_EQ(mClip.ListFiles().back(), mNearLut);

    ChooseLut("SideCarLut");
    EXPECT_EQ(Run(kSave), 0);
    EXPECT_EQ(GetSavedLutName(), "near.cube");
}

TEST_F(SettingsCommand, SaveWritesNothingWhenTheLutWouldBeLost)
{
    // In turn: a file that does not exist, the sidecar's LUT without a sidecar, no path at all,
    // and a path that fills its field and leaves no terminator.
    for (const std::string& path :
         {mFolder / "missing.cube", std::string("SideCarLut"), std::string(), std::string(kLutPathSize, 'p')})
    {
        ChooseLut(path);
        EXPECT_EQ(Run(kSave), 5) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(GetSidecarPath()));
}

TEST_F(SettingsCommand, ASaveThatFailsInEitherWriteAnswers5)
{
    const std::string sidecar = SidecarNaming("near.cube");
    WriteFile(GetSidecarPath(), sidecar);
    const std::vector<std::string> files = ListFolder(mFolder.Path());
    mFaults.Fail("file.write");
    EXPECT_EQ(Run(kSave), 5);
    EXPECT_EQ(ReadFile(GetSidecarPath()), sidecar);

    // The 1 lets the first write through, so that the second one fails.
    mFaults.Fail("file.write", 1);
    EXPECT_EQ(Run(kSave), 5);
    mFaults.Release("file.write");
    EXPECT_EQ(mLog.Count("The settings could not be written to the clip's VMD file: the disk is full"), 2);
    EXPECT_EQ(ListFolder(mFolder.Path()), files) << "what found the reason left nothing behind";

    // Its LUT cannot be found in a sidecar that cannot be read, but that is not what went wrong.
    ChooseLut("SideCarLut");
    WriteFile(GetSidecarPath(), "<vmd><looks2>");
    EXPECT_EQ(Run(kSave), 5);
    EXPECT_EQ(ReadFile(GetSidecarPath()), "<vmd><looks2>");
    EXPECT_EQ(mLog.Count(GetSidecarPath() + " could not be read. The settings were not saved."), 1);
}

TEST_F(SettingsCommand, ResetChangesOnlyWhatTheClipHasASayIn)
{
    // A LUT beside the clip goes by its name, with SideCarLut as the path. One elsewhere goes by
    // its full path and leaves the host's name alone. Without a LUT both are cleared.
    const struct
    {
        std::string mNamedInSidecar;
        std::string mLutPath;
        std::string mLutName;
    } kCases[] = {{"near.cube", "SideCarLut", "near.cube"}, {mFarLut, mFarLut, "the host's"}, {"", "", ""}};

    for (const auto& lut : kCases)
    {
        SCOPED_TRACE(lut.mNamedInSidecar);
        WriteFile(GetSidecarPath(), SidecarNaming(lut.mNamedInSidecar));
        ASSERT_EQ(VireoSDK::Clip(mPath.c_str()).WriteVmdHdrSettings(false, {}, 1), 0);

        mLutName = "the host's";
        // Every byte starts as 'u', so a reset that touches more than the settings, the path and
        // the mode is noticed. The blend has to stay 'u' too.
        mRecord.assign(kSize, 'u');
        std::string expected = mRecord;
        PokeBytes(expected, kImageSettings, OpenClip(mPath).GetOptions().substr(kImageSettings, kImageSettingsSize));
        PokeText(expected, kLutPath, kLutPathSize, lut.mLutPath.c_str());
        // The sidecar chose track 1, which is mode 3 in a record.
        Poke<int>(expected, kHDRMode, 3);

        EXPECT_EQ(Run(kReset), 0);
        EXPECT_SAME_BYTES(mRecord, expected);
        EXPECT_EQ(mLutName, lut.mLutName);
    }
}

TEST_F(SettingsCommand, ResetOverASidecarThatCannotBeReadAnswers5AndChangesNothing)
{
    // Two edits that a reset would overwrite if it went ahead with the camera's settings.
    Poke<float>(mRecord, kKelvin, 3200.f);
    ChooseLut(mFarLut);
    const std::string edited = mRecord;
    const std::vector<std::string> unreadable = UnreadableSidecars("near.cube");
    for (const std::string& sidecar : unreadable)
    {
        WriteFile(GetSidecarPath(), sidecar);
        EXPECT_EQ(Run(kReset), 5);
        EXPECT_SAME_BYTES(mRecord, edited);
        EXPECT_EQ(mLutName, "the host's");
    }
    EXPECT_EQ(mLog.Count(GetSidecarPath() + " could not be read. The settings were not changed."),
              static_cast<int>(unreadable.size()));

    std::filesystem::remove(GetSidecarPath());
    EXPECT_EQ(Run(kReset), 0);
    EXPECT_NE(Peek<float>(mRecord, kKelvin), 3200.f) << "without a sidecar, the camera's settings are the clip's";
}

TEST_F(SettingsCommand, ResetOverASidecarThatTheUserCannotReadChangesNothing)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads a file whatever its permissions say";
    WriteFile(GetSidecarPath(), SidecarNaming("near.cube"));
    // The sidecar is there but cannot be opened. Taken for a missing one, it would let the reset
    // replace the user's edits with the camera's settings.
    std::filesystem::permissions(GetSidecarPath(), std::filesystem::perms::none);
    Poke<float>(mRecord, kKelvin, 3200.f);
    const std::string edited = mRecord;

    EXPECT_EQ(Run(kReset), 5);
    EXPECT_SAME_BYTES(mRecord, edited);
}

TEST_F(SettingsCommand, ALutWhosePathARecordCannotHoldIsNamedAsTheSidecarsOrSwitchedOff)
{
    std::string deep = mFolder.Path();
    // Folder names of 200 bytes stay below the usual limit of 255 for one name, while the path as
    // a whole outgrows its field.
    while (deep.size() < kLutPathSize)
        deep += '/' + std::string(200, 'd');
    const std::string deepLut = WriteFile(deep + "/look.cube", ConstantLut(0, 0, 1));

    WriteFile(GetSidecarPath(), SidecarNaming(deepLut));
    EXPECT_EQ(Run(kReset), 0);
    EXPECT_EQ(PeekText(mRecord, kLutPath), "SideCarLut");
    EXPECT_EQ(Peek<std::uint8_t>(mRecord, kLutEnabled), 1);

    // The camera's LUT is not the one that the sidecar chose.
    const std::string camera = MakeClip(SmallClip({{"lut_file", deepLut}}), "camera.vrw");
    WriteFile(std::filesystem::path(camera).replace_extension(".vmd"), SidecarNaming("near.cube"));
    imSourceSettingsBlock block{};
    EXPECT_EQ(Perform(OpenClip(camera), kFill, block), 0);
    // SideCarLut would pick near.cube here, a different LUT, so the path stays empty and the LUT
    // is off.
    EXPECT_EQ(PeekText(AsBytes(block.mOptions), kLutPath), "");
    EXPECT_EQ(Peek<std::uint8_t>(AsBytes(block.mOptions), kLutEnabled), 0);
    // Once for the record that the open stores, once for the fill's.
    EXPECT_EQ(mLog.Count("Kestrel: The LUT is switched off: a settings record cannot hold its path of " +
                         std::to_string(deepLut.size()) + " bytes, " + deepLut + "\r\n"),
              2);
}

TEST_F(SettingsCommand, FillGivesTheCamerasSettingsBesideTheDefaultRecord)
{
    Poke<int>(mRecord, kISO, 3200);
    ASSERT_EQ(Run(kSave), 0);

    for (const std::string& lut : {std::string("near.cube"), mFarLut})
    {
        SCOPED_TRACE(lut);
        imSourceSettingsBlock block{};
        // The 3200 comes from the sidecar saved above, the 400 from the new clip's own metadata.
        EXPECT_EQ(Perform(OpenClip(SmallClip({{"iso", "400"}, {"lut_file", lut}})), kFill, block), 0);
        // The as-shot block starts with the image settings, so the offset within a record is
        // reduced by their start.
        EXPECT_EQ(Peek<int>(AsBytes(block.mAsShotSettings), kISO - kImageSettings), 400);
        EXPECT_EQ(Peek<int>(AsBytes(block.mOptions), kISO), 3200);
        // A fill names the LUT in one place only: near.cube in the name, the far one in the path.
        EXPECT_EQ(block.mLutName.Get(), lut == mFarLut ? "" : lut);
        EXPECT_EQ(PeekText(AsBytes(block.mOptions), kLutPath), lut == mFarLut ? lut : "");
    }
}

TEST_F(SettingsCommand, WithoutAClipNothingChanges)
{
    ReleaseDecoders(mClip);
    for (const std::uint32_t command : {kFill, kSave, kReset})
    {
        imSourceSettingsBlock block;
        std::memset(&block, kUntouched, sizeof block);
        EXPECT_EQ(Perform(mClip, command, block), 0);
        // Perform writes the command into the block, so the search for changed bytes starts behind
        // it.
        EXPECT_EQ(AsBytes(block).find_first_not_of(kUntouched, sizeof block.mCommand), std::string::npos) << command;
    }
    EXPECT_FALSE(std::filesystem::exists(GetSidecarPath()));

    imSourceSettingsCommandRec withoutBlock = {nullptr, {}, mClip.GetInstance()};
    EXPECT_EQ(Call(66, &withoutBlock), 5);
}

} // namespace
} // namespace Testing
