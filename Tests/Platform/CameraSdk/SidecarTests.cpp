/*
 * Saves a clip's settings, HDR choice and LUT to its sidecar, reads them back, and checks which
 * LUT files load and how long a loaded version is kept. A test writes through mClip or puts text
 * straight into mSidecar, and Defaults() then shows what the clip makes of it. LUTs are known by
 * handles, zero being none, and GetLutName turns a handle into a name. Fault sites hold, fail or
 * count named steps, which makes overlapping threads and failed writes repeatable.
 */
#include "SdkFixture.h"

#include "Luts.h"

#include "Support/Probes.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <set>
#include <thread>

namespace VireoSDK {
namespace {

using Testing::ConstantLut;
using testing::HasSubstr;
using testing::Not;
using Testing::OpenCount;
using Testing::ReadFile;
using Testing::SidecarNaming;
using Testing::WriteFile;

/// What the process has read from files so far.
std::uint64_t CountBytesRead()
{
    // rchar counts what read calls gave the whole process, from the page cache too, so only the
    // difference of two readings is of use.
    std::ifstream counts("/proc/self/io");
    std::string key;
    for (std::uint64_t value = 0; counts >> key >> value;)
    {
        if (key == "rchar:")
            return value;
    }
    ADD_FAILURE() << "no count of the bytes read";
    return 0;
}

class SidecarTest : public SdkFixture
{
protected:
    // The ISO marks the as-shot settings: a result equal to {.mISO = 1600} shows that nothing came
    // from the sidecar.
    void SetUp() override { OpenSmall({{"iso", "1600"}}); }

    // Fills mHdr and mTrack as a side effect, so call it before looking at either of them.
    VmdHdrChoice ReadHdr() { return mClip.GetVmdHdrProcessingSettings(mHdr, mTrack); }

    /// How the decode of frame 0 with the LUT went, and the red of its first pixel.
    std::pair<DecodeStatus, float> DevelopWithLut(SdkLutHandle inHandle) const
    {
        const auto [mode, scale] = kModes[3];
        std::vector<std::array<float, 4>> pixels(mClip.GetWidth() / scale * (mClip.GetHeight() / scale));
        const Settings settings{.mLutHandle = inHandle, .mLutEnabled = 1};
        const SdkDecodeJob job{.mMode = mode,
                               .mPixelType = SdkPixelType::BGRAFloat,
                               .mBuffer = pixels.data(),
                               .mBufferSize = pixels.size() * sizeof pixels[0],
                               .mSettings = &settings};
        const DecodeStatus status = mClip.DecodeVideoFrame(0, job);
        // Pixels are blue, green, red, alpha, so red is at index 2.
        return {status, pixels[0][2]};
    }

    SdkHdrProcessingSettings mHdr;
    std::uint64_t mTrack = 0;
};

TEST_F(SidecarTest, EverySettingComesBackBitForBit)
{
    // Every word of the settings gets a value of its own, one that takes many digits as a float.
    auto words = std::bit_cast<std::array<std::uint32_t, 100>>(Settings());
    // The words all differ and are ordinary floats: even index 99 would give 0x3E123457 + 0x636363
    // = 0x3E7597BA, still below 0x3E800000, so each lies between 0.125 and 0.25 and none is a NaN.
    for (std::uint32_t index = offsetof(Settings, mColorVersion) / 4; index < offsetof(Settings, mReserved4) / 4;
         ++index)
        words[index] = 0x3E123457 + index * 0x10101;
    auto saved = std::bit_cast<Settings>(words);
    // The comparison below is of raw bytes, and reserved words come back as zero, so the loop's
    // numbers must go.
    std::memset(saved.mReserved1, 0, sizeof saved.mReserved1);
    std::memset(saved.mReserved2, 0, sizeof saved.mReserved2);
    std::memset(saved.mReserved3, 0, sizeof saved.mReserved3);
    saved.mLutHandle = saved.mLutEnabled = 0;

    ASSERT_EQ(mClip.WriteVmdSettings(saved), kStatusOK);
    EXPECT_EQ(BytesOf(Defaults()), BytesOf(saved));

    // The as-shot settings ignore the sidecar. Once it is removed, the open clip falls back to
    // them, so the saved values do not linger in the clip.
    Settings asShot;
    mClip.GetAsShotSettings(asShot);
    EXPECT_EQ(BytesOf(asShot), BytesOf({.mISO = 1600}));
    std::filesystem::remove(mSidecar);
    EXPECT_EQ(BytesOf(Defaults()), BytesOf(asShot));
}

TEST_F(SidecarTest, TheHdrChoiceComesBack)
{
    EXPECT_EQ(ReadHdr(), kVmdHdrNotSet);
    for (const SdkHdrBlendKind kind : {SdkHdrBlendKind::SmoothMotion, SdkHdrBlendKind::Simple})
    {
        ASSERT_EQ(mClip.WriteVmdHdrSettings(true, {.mBlendKind = kind, .mBias = -0.3f}, 0), kStatusOK);
        EXPECT_EQ(ReadHdr(), kVmdHdrBlend);
        EXPECT_EQ(std::pair(mHdr.mBlendKind, mHdr.mBias), std::pair(kind, -0.3f));
    }
    ASSERT_EQ(mClip.WriteVmdHdrSettings(false, {}, 1), kStatusOK);
    EXPECT_EQ(mClip.WriteVmdHdrSettings(false, {}, -1), kStatusInvalidArgument);
    EXPECT_EQ(ReadHdr(), kVmdHdrSingleTrack);
    EXPECT_EQ(mTrack, 1u);
}

TEST_F(SidecarTest, SavingKeepsWhatIsNotOursAndSettles)
{
    const std::string foreign = R"(<module name="Other"><creative3dlut lut_path="theirs.cube"/></module>)";
    WriteFile(mSidecar, "<any take=\"é\"><!--note--><looks2><looklist><look><lookmodules>" + foreign +
                            "</lookmodules></look></looklist></looks2></any>");
    // The file exists, so a handle of zero means that the foreign element was passed over, not
    // that its LUT was missing.
    MakeLut("theirs.cube");
    EXPECT_EQ(Defaults().mLutHandle, 0u);

    // Puts our LUT in and takes it out again. A second run must give the same bytes, so nothing
    // may pile up from save to save.
    const auto save = [&] {
        EXPECT_EQ(mClip.WriteVmdSettings({.mLutHandle = MakeLut("ours.cube")}), kStatusOK);
        EXPECT_EQ(mClip.WriteVmdSettings({.mKelvin = 3000}), kStatusOK);
        return ReadFile(mSidecar);
    };
    const std::string first = save();
    EXPECT_THAT(first, AllOf(HasSubstr(foreign), HasSubstr("<any take=\"é\"><!--note-->")));
    EXPECT_EQ(save(), first);
    EXPECT_EQ(Defaults().mKelvin, 3000);
}

TEST_F(SidecarTest, ABrokenOrHostileSidecarSaysNothingAndIsNotOverwritten)
{
    MakeLut("a.cube");
    std::string deep;
    for (const char* tag : {"<a>", "</a>"})
    {
        for (int level = 0; level < 20000; ++level)
            deep += tag;
    }
    // Without its opening tag, so that other text can go in front. The file outside lacks the
    // closing tag too but still names a.cube, so a reader that followed the entity would turn up
    // that LUT.
    const std::string inner = SidecarNaming("a.cube").substr(std::strlen("<vmd>"));
    const std::string outside = WriteFile(mFolder / "part.xml", inner.substr(0, inner.rfind('<')));

    // Saving would take time that grows with the square of the comments.
    std::string comments;
    for (int comment = 0; comment < 1 << 14; ++comment)
        comments += " <!---->";

    // a.cube exists, so a reader that kept what it had understood before giving up would show its
    // LUT in the settings.
    std::vector<std::string> texts = Testing::EndlessSidecars("a.cube");
    texts.insert(texts.end(), {"<vmd>" + inner + "<", "<vmd>" + deep + inner,
                               "<!DOCTYPE vmd [<!ENTITY e SYSTEM '" + outside + "'>]><vmd>&e;</vmd>",
                               "<vmd>" + comments + inner, Testing::SidecarJustBeyondTheLimits("a.cube")});
    for (const std::string& text : texts)
    {
        WriteFile(mSidecar, text);
        EXPECT_EQ(BytesOf(Defaults()), BytesOf({.mISO = 1600})) << text.substr(0, 80);
        EXPECT_NE(mClip.WriteVmdSettings({}), kStatusOK);
        EXPECT_TRUE(ReadFile(mSidecar) == text);
    }
}

TEST_F(SidecarTest, ASidecarAtTheLimitsIsRead)
{
    MakeLut("a.cube");
    // Together with the sidecar just beyond the limits, refused above, this pins them from both
    // sides.
    WriteFile(mSidecar, Testing::SidecarAtTheLimits("a.cube"));
    EXPECT_STREQ(GetLutName(Defaults().mLutHandle), "a.cube");
}

TEST_F(SidecarTest, AFailedSaveKeepsTheOldFile)
{
    ASSERT_EQ(mClip.WriteVmdSettings({.mKelvin = 3000}), kStatusOK);
    // XML 1.0 cannot hold the character 1, even escaped, so this save fails on its content, before
    // the fault site is set to fail.
    EXPECT_EQ(mClip.WriteVmdSettings({.mLutHandle = MakeLut("not in XML \x01.cube")}), kStatusWriteFailed);
    Testing::FaultSites faults;
    faults.Fail("file.write");
    EXPECT_EQ(mClip.WriteVmdSettings({}), kStatusWriteFailed);
    EXPECT_EQ(Defaults().mKelvin, 3000);
}

TEST_F(SidecarTest, SavesAtTheSameTimeLoseNothing)
{
    Testing::FaultSites faults;
    faults.Hold("file.write");
    std::jthread first([&] { mClip.WriteVmdSettings({.mKelvin = 3000}); });
    // EXPECT and not ASSERT: the threads are destroyed before faults, so an early return would
    // join them with the gate still shut and hang.
    EXPECT_TRUE(faults.WaitForCalls("file.write", 1));
    // A Clip of its own for the same path, so a lock inside one Clip would not keep the saves
    // apart.
    std::jthread second([&] { Clip(mPath.c_str()).WriteVmdHdrSettings(true, {}, 0); });
    EXPECT_TRUE(faults.WaitForCalls("sdk.load", 1));
    faults.Release("file.write");
    first.join();
    second.join();
    EXPECT_EQ(Defaults().mKelvin, 3000);
    EXPECT_EQ(ReadHdr(), kVmdHdrBlend);
}

TEST_F(SidecarTest, TheLutFollowsTheSidecarAndItsFile)
{
    WriteFile(mSidecar, SidecarNaming("$HOME.CUBE"));
    EXPECT_EQ(BytesOf(Defaults()), BytesOf({.mISO = 1600}));

    WriteFile(mFolder / "$HOME.CUBE", ConstantLut(1, 0, 0));
    const Settings red = Defaults();
    EXPECT_STREQ(GetLutName(red.mLutHandle), "$HOME.CUBE");
    EXPECT_EQ(red.mLutEnabled, 1);
    EXPECT_EQ(Defaults().mLutHandle, red.mLutHandle);

    WriteFile(mFolder / "$HOME.CUBE", ConstantLut(0, 1, 0));
    EXPECT_THAT(Defaults().mLutHandle, Not(testing::AnyOf(0u, red.mLutHandle)));

    WriteFile(mSidecar, SidecarNaming("sub/b.cube"));
    MakeLut("sub/b.cube");
    // A bare name is returned as the sidecar has it, one with a folder as the full path.
    EXPECT_STREQ(GetLutName(Defaults().mLutHandle), (mFolder / "sub/b.cube").c_str());
}

TEST_F(SidecarTest, OnlyACubeFileIsALut)
{
    // Opening a pipe that has no writer blocks, so a load that simply opened it would hang here.
    ASSERT_EQ(mkfifo((mFolder / "pipe.cube").c_str(), S_IRWXU), 0);
    EXPECT_EQ(mClip.LoadLut((mFolder / "pipe.cube").c_str()), 0u);
    EXPECT_EQ(MakeLut("look.txt"), 0u);
    for (const char* text : {"", "nonsense\n", "LUT_3D_SIZE 2\n0 0 0\n", "LUT_3D_SIZE -1\n", "LUT_3D_SIZE 99999\n"})
        EXPECT_EQ(MakeLut("broken.cube", text), 0u) << text;
    EXPECT_EQ(GetLutName(MakeLut("look.cube") + 1), nullptr);
}

TEST_F(SidecarTest, ATableLargerThanTheReaderTakesIsRefusedFromTheHeadOfItsFile)
{
    // Only the few rows of a size 2 LUT follow each header, so every load fails in the end. What
    // differs is whether the file reaches the reader.
    const std::string entries = ConstantLut(1, 0, 0).substr(std::strlen("LUT_3D_SIZE 2\n"));
    const std::string longComment = '#' + std::string(100'000, '-') + '\n';
    // The flag says whether the reader is called. Each limit is tried from both sides: 129 and 130
    // in 3D, 1048576 and 1048577 in 1D.
    const std::pair<std::string, bool> cases[] = {
        {"LUT_3D_SIZE 130\n", false},
        {"# by hand\r\nTITLE \"big\"\r\n\r\n  lut_3d_size\t256\r\n", false},
        {"LUT_1D_SIZE 1048577\n", false},
        {"LUT_3D_SIZE 12x\n", false},
        {longComment + "LUT_3D_SIZE 256\n", false},
        {"LUT_3D_SIZE 129\n", true},
        {"LUT_1D_SIZE 1048576\n", true},
    };
    for (const auto& [header, isRead] : cases)
    {
        SCOPED_TRACE(header.substr(0, 40));
        const std::string path = WriteFile(mFolder / "large.cube", header + entries);
        const OpenCount count(path);
        const Testing::FaultSites faults;
        EXPECT_EQ(LoadLutFile(path.c_str(), 0), 0u);
        EXPECT_EQ(faults.Calls("sdk.read-lut"), isRead ? 1 : 0);
        if (!isRead)
        {
            EXPECT_EQ(count.Opens(), 1);
        }
    }
}

TEST_F(SidecarTest, AFileThatCannotHoldATableIsReadNoFurtherThanItsHead)
{
    constexpr std::size_t kLarge = 1 << 20;
    // A quarter of the 1 MiB that the smallest of the files has, so reading one whole would show.
    constexpr std::uint64_t kMostRead = 256 << 10;
    std::string manyRows = "LUT_3D_SIZE 2\n";
    while (manyRows.size() < kLarge)
        manyRows += "0.5 0.5 0.5\n";
    const std::pair<std::string, std::string> cases[] = {
        {"a line without end", std::string(kLarge, '0')},
        {"blank lines without an entry", std::string(kLarge, '\n')},
        {"more rows than the size declares", manyRows},
        {"zero bytes", ""},
    };
    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE(what);
        const std::string path = WriteFile(mFolder / "head.cube", text);
        if (text.empty())
            std::filesystem::resize_file(path, 255 << 20); // A sparse file, all of it zeros.
        const Testing::FaultSites faults;
        const std::uint64_t before = CountBytesRead();
        EXPECT_EQ(LoadLutFile(path.c_str(), 0), 0u);
        EXPECT_LT(CountBytesRead() - before, kMostRead);
        EXPECT_EQ(faults.Calls("sdk.read-lut"), 0);
    }
}

TEST_F(SidecarTest, ATableWhoseRowsAreNotThoseItDeclaresIsReadAsACubeOnly)
{
    const std::string whole = ConstantLut(1, 0, 0);
    // The search starts at size - 2 to step over the final newline: in "a\nb\n" it starts at index
    // 2, finds the newline at 1 and cuts from 2, leaving "b\n".
    const std::string lastRow = whole.substr(whole.rfind('\n', whole.size() - 2) + 1);
    const std::string cases[] = {whole.substr(0, whole.size() - lastRow.size()), whole + lastRow,
                                 whole.substr(0, whole.size() - lastRow.size()) + "1 0\n",
                                 whole.substr(0, whole.size() - lastRow.size()) + "1 0 zero\n"};
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text);
        const std::string path = WriteFile(mFolder / "rows.cube", text);
        const OpenCount count(path);
        EXPECT_EQ(LoadLutFile(path.c_str(), 0), 0u);
        EXPECT_LE(count.Opens(), 2) << "once to read it, once to see that it did not change meanwhile";
    }
    EXPECT_NE(LoadLutFile(WriteFile(mFolder / "whole.cube", "# comment\n" + whole).c_str(), 0), 0u);
}

/// Versions of one file. A 1D LUT of a few bytes becomes a lattice of megabytes, so that a few dozen fill the budget.
/// Each version turns every red into its own.
class LutVersionTest : public SidecarTest
{
protected:
    void SetUp() override
    {
        SidecarTest::SetUp();
        ASSERT_EQ(CountLutBytesKept(), 0u) << "the budget is the process's, so each test needs a process of its own";
    }

    // Bounds the loops and spaces the reds: neighbours differ by 1/200 = 0.005, far more than the
    // tolerance of 1e-5, so a picture tells which version made it.
    static constexpr int kMostVersions = 200;

    static float Red(int inVersion) { return static_cast<float>(inVersion) / kMostVersions; }

    // Overwrites look.cube each time. Both rows are alike, so any red comes out as the version's:
    // version 50 writes 0.250000 twice.
    SdkLutHandle LoadVersion(int inVersion) const
    {
        const std::string row = std::to_string(Red(inVersion)) + " 0 0\n";
        return MakeLut("look.cube", "LUT_1D_SIZE 2\n" + row + row);
    }

    void ExpectDevelopsWith(SdkLutHandle inHandle, int inVersion) const
    {
        const auto [status, developedRed] = DevelopWithLut(inHandle);
        EXPECT_EQ(status, kStatusOK);
        EXPECT_NEAR(developedRed, Red(inVersion), 1e-5);
    }

    /// Names no LUT, and what is asked with it fails rather than go on without it.
    void ExpectLetGo(SdkLutHandle inHandle) const
    {
        EXPECT_EQ(GetLutName(inHandle), nullptr);
        EXPECT_NE(DevelopWithLut(inHandle).first, kStatusOK) << "not a picture without its LUT";
        // Only for a test that has not saved anything yet, since the sidecar is expected to be
        // empty or absent.
        EXPECT_EQ(mClip.WriteVmdSettings({.mLutHandle = inHandle, .mLutEnabled = 1}), kStatusInvalidArgument);
        EXPECT_EQ(ReadFile(mSidecar), "") << "a save that would lose the LUT";
    }
};

TEST_F(LutVersionTest, VersionsGoByTheirLastUseAndOnlyWhenTheBudgetIsFull)
{
    // The index in handles is the number of the version throughout.
    std::vector<SdkLutHandle> handles = {LoadVersion(0)};
    const std::size_t bytesOfOne = CountLutBytesKept();
    ASSERT_LT(LutVersionPolicy::kBudgetBytes / bytesOfOne, kMostVersions);
    for (int version = 1; version <= 3; ++version)
        handles.push_back(LoadVersion(version));
    EXPECT_STREQ(GetLutName(handles[0]), (mFolder / "look.cube").c_str()) << "three newer loads";
    ExpectDevelopsWith(handles[0], 0);

    // A frame developed with each new version, and the first used again in between, as for a header handed out.
    std::size_t bytesBeforeTheFirstWent = 0;
    while (!IsExpiredLutHandle(handles[3]) && std::ssize(handles) < kMostVersions)
    {
        // The last value kept is the total just before the load that drove version 1 out. One
        // version more has to exceed the budget: if 40 fitted, 40 would be counted here and the
        // 41st would be one too many.
        if (!IsExpiredLutHandle(handles[1]))
            bytesBeforeTheFirstWent = CountLutBytesKept();
        handles.push_back(LoadVersion(static_cast<int>(handles.size())));
        ExpectDevelopsWith(handles.back(), static_cast<int>(handles.size()) - 1);
        // This lookup is itself the use that keeps version 0; without it the oldest handle would
        // be the first to go.
        ASSERT_NE(GetLutName(handles[0]), nullptr) << "used before every load, gone at version " << handles.size();
    }
    EXPECT_GT(bytesBeforeTheFirstWent + bytesOfOne, LutVersionPolicy::kBudgetBytes) << "while the budget had room";
    EXPECT_FALSE(IsExpiredLutHandle(handles[4])) << "the least recently used go first";
    ASSERT_EQ(std::set(handles.begin(), handles.end()).size(), handles.size());
    for (int version = 1; version <= 3; ++version)
    {
        SCOPED_TRACE(version);
        ExpectLetGo(handles[version]);
    }
    ExpectDevelopsWith(handles[0], 0);

    // The content of version 1 once more, but under a new handle: an expired one does not come
    // back.
    const SdkLutHandle again = LoadVersion(1);
    EXPECT_THAT(handles, Not(testing::Contains(again)));
    ExpectDevelopsWith(again, 1);
}

TEST_F(LutVersionTest, MemoryStaysWithinTheBudgetWhateverTheNumberOfVersions)
{
    for (int version = 0; version < kMostVersions; ++version)
    {
        ExpectDevelopsWith(LoadVersion(version), version);
        ASSERT_LE(CountLutBytesKept(), LutVersionPolicy::kBudgetBytes) << "at version " << version;
    }
}

TEST_F(LutVersionTest, AVersionThatIsHeldIsKeptBeyondTheBudget)
{
    const SdkLutHandle held = LoadVersion(0);
    // More than fit: if the budget held 40 versions, 42 would be loaded.
    const std::size_t versions = LutVersionPolicy::kBudgetBytes / CountLutBytesKept() + 2;
    ExpectDevelopsWith(held, 0); // The grade that it baked holds the LUT.
    // Never developed, so no grade holds it, and it goes although it is newer than the one held.
    const SdkLutHandle unused = LoadVersion(1);
    for (std::size_t version = 2; version < versions; ++version)
        LoadVersion(static_cast<int>(version));

    // Has to come before the save at the end, as it expects an empty sidecar.
    ExpectLetGo(unused);
    EXPECT_STREQ(GetLutName(held), (mFolder / "look.cube").c_str());
    EXPECT_EQ(mClip.WriteVmdSettings({.mLutHandle = held, .mLutEnabled = 1}), kStatusOK);
}

TEST_F(SidecarTest, NeitherLoadsNorDevelopsWaitWhileAFileIsRead)
{
    const std::string path = WriteFile(mFolder / "look.cube", ConstantLut(0, 0, 1));
    SdkLutHandle handles[2] = {};
    // Before the sites, so that a failed assertion opens the gate before the threads are joined.
    std::jthread first;
    std::jthread second;
    Testing::FaultSites faults;
    faults.Hold("sdk.read-lut");
    first = std::jthread([&] { handles[0] = LoadLutFile(path.c_str(), 0); });
    second = std::jthread([&] { handles[1] = LoadLutFile(path.c_str(), 0); });
    ASSERT_TRUE(faults.WaitForCalls("sdk.read-lut", 2));

    const auto [mode, scale] = kModes[3];
    std::vector<std::array<float, 4>> pixels(mClip.GetWidth() / scale * (mClip.GetHeight() / scale));
    // A CDL and no LUT. The gate opens only after this decode, so one that waited for the loads
    // would never return.
    const Settings cdl{.mCDLSlopeRed = 2, .mCDLEnabled = 1};
    const SdkDecodeJob job{.mMode = mode,
                           .mPixelType = SdkPixelType::BGRAFloat,
                           .mBuffer = pixels.data(),
                           .mBufferSize = pixels.size() * sizeof pixels[0],
                           .mSettings = &cdl};
    EXPECT_EQ(mClip.DecodeVideoFrame(0, job), kStatusOK);

    faults.Release("sdk.read-lut");
    first.join();
    second.join();
    EXPECT_NE(handles[0], 0u);
    // Both threads read the file, yet they end up with one handle, as does a later load.
    EXPECT_EQ(handles[1], handles[0]);
    EXPECT_EQ(LoadLutFile(path.c_str(), 0), handles[0]);
}

TEST_F(SidecarTest, ALutIsSavedByThePlainestPathThatNamesIt)
{
    const Testing::TemporaryFolder elsewhere;
    // The file to make and the path expected in the sidecar: relative within mFolder, full for a
    // file elsewhere.
    const std::pair<std::string, std::string> cases[] = {
        {"sub/b.cube", "sub/b.cube"}, {"b.cube", "b.cube"}, {elsewhere / "b.cube", elsewhere / "b.cube"}};
    WriteFile(mSidecar, SidecarNaming("sub/b.cube"));
    for (const auto& [file, text] : cases)
    {
        ASSERT_EQ(mClip.WriteVmdSettings({.mLutHandle = MakeLut(file), .mLutEnabled = 1}), kStatusOK);
        // The opening quote matters: without it, b.cube would be found in sub/b.cube as well.
        EXPECT_THAT(ReadFile(mSidecar), HasSubstr("lut_path=\"" + text + '"'));
        EXPECT_EQ(Defaults().mLutEnabled, 1);
    }
    mClip.WriteVmdSettings({.mLutHandle = Defaults().mLutHandle, .mLutEnabled = 0});
    EXPECT_NE(Defaults().mLutHandle, 0u);
    EXPECT_EQ(Defaults().mLutEnabled, 0);
}

TEST_F(SidecarTest, TheCamerasLutHoldsUntilSettingsAreSavedWithoutIt)
{
    MakeLut("camera.cube");
    OpenSmall({{"lut_file", "camera.cube"}});
    // Saving the HDR choice alone puts no settings in the sidecar, so the camera's LUT still
    // holds.
    mClip.WriteVmdHdrSettings(true, {}, 0);
    EXPECT_STREQ(GetLutName(Defaults().mLutHandle), "camera.cube");

    // No load here gave this handle. The settings are saved without a LUT, and from then on they
    // outrank the camera's.
    mClip.WriteVmdSettings({.mLutHandle = 12345, .mLutEnabled = 1});
    EXPECT_THAT(ReadFile(mSidecar), Not(HasSubstr("creative3dlut")));
    EXPECT_EQ(BytesOf(Defaults()), BytesOf({}));

    Settings asShot;
    mClip.GetAsShotSettings(asShot);
    EXPECT_STREQ(GetLutName(asShot.mLutHandle), "camera.cube");
}

} // namespace
} // namespace VireoSDK
