// kestrel-host as a user runs it: a process of its own, with relative paths, no display and the plainest locale.

#include "Media/Pellucid.h"
#include "Support/PluginTest.h"
#include "Support/Process.h"
#include "Support/Record.h"

#include <QImage>
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace Testing {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using Words = std::vector<std::string>;

// The space and the letter outside ASCII put the handling of paths to the test in each command
// that is given this clip, under the C locale.
const std::string kClip = "Rolle ü/my clip.vrw";

// Gives each test a small clip in a temporary folder and runs the program on it as a child
// process. Tests then compare its output and files with what the same clip answers when it is
// opened inside the test process, or with fixed text.
class Commands : public PluginTest
{
protected:
    ProcessResult Run(const Words& inWords) const
    {
        // env changes to the temporary folder, which makes relative paths work, and removes the
        // variables through which Qt would find a display.
        Words words = {
            "env",      "-C",    mFolder.Path(), "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
            "LC_ALL=C", "LANG=C"};
        // Stands behind env's own words and before the program. env therefore takes
        // "KESTREL_GPU=1" as one more variable, and "prlimit" as the program to start, which in
        // turn starts the host.
        words.insert(words.end(), mLauncher.begin(), mLauncher.end());
        words.push_back(KESTREL_HOST_PROGRAM);
        words.insert(words.end(), inWords.begin(), inWords.end());
        return RunProcess(words);
    }

    /// Answers the output.
    std::string Succeed(const Words& inWords) const
    {
        // The error stream must be empty as well, so a command that works but prints a warning
        // fails the test.
        const ProcessResult result = Run(inWords);
        EXPECT_EQ(result.mStatus, 0);
        EXPECT_EQ(result.mErrors, "");
        return result.mOutput;
    }

    /// One line that begins so, and no file made or left behind.
    void ExpectFailure(const Words& inWords, const std::string& inStart) const
    {
        SCOPED_TRACE(testing::PrintToString(inWords));
        // Made before the first listing, so that a run which needs this folder does not count as
        // having left something behind.
        std::filesystem::create_directories(mFolder / "data");
        const Words before = ListFolder(mFolder.Path());
        const ProcessResult result = Run(inWords);
        EXPECT_GT(result.mStatus, 0);
        EXPECT_EQ(result.mOutput, "");
        EXPECT_THAT(result.mErrors, testing::StartsWith("kestrel-host: " + inStart));
        // The pattern has to match the whole text: a single line, ended by its line break.
        EXPECT_THAT(result.mErrors, MatchesRegex("[^\n]*\n"));
        EXPECT_EQ(ListFolder(mFolder.Path()), before);
    }

    // The clip's own record with another ISO, which makes it easy to tell from the defaults and
    // from other records in the same test.
    std::string MakeRecordWithISO(int inISO)
    {
        std::string record = OpenClip(mPath).GetOptions();
        Poke<int>(record, Record::kISO, inISO);
        return record;
    }

    // Runs before each test's body, so the clip is already there when the test starts.
    const std::string mPath = MakeClip(SmallClip(), kClip);
    Words mLauncher; ///< Variables and programs that go before the host.
};

TEST_F(Commands, MakeClipAndInfoAgree)
{
    // "010" must be read as ten and not as an octal eight, and "reel_id_full=a=b" must be split at
    // its first equals sign only. Options stand on both sides of the file name.
    EXPECT_EQ(Succeed({"make-clip", "--meta", "reel_id_full=a=b", "--meta", "audio_format=1", "né.tev", "--size",
                       "160x96", "--frames", "010", "--rate", "25/1", "--tracks", "2", "--audio", "2"}),
              "");
    EXPECT_EQ(Peek<int>(OpenClip(mFolder / "né.tev").GetOptions(), Record::kTrackCount), 2);

    // Ten frames at 25 a second last 0.4 seconds, which is 19200 samples at 48000 Hz. The sizes
    // are 160x96 halved up to four times. A plus sign in the patterns lets the columns be padded
    // with any number of spaces.
    const std::string info = Succeed({"info", "né.tev"});
    for (const char* line : {"Stream 0: +video, 160x96, pixel aspect 1:1, 10 frames at 25/1 frames/s\n",
                             "Stream 2: +audio, mono, 48000 Hz, float, 19200 samples\n",
                             "Pixel formats: +BGrx bgrx @RDB\n", "Frame sizes: +10x6 20x12 40x24 80x48 160x96\n",
                             "Timecode: +01:00:00:00\n", "Reel: +a=b\n", "Recording Format: T-RAW\n"})
        EXPECT_THAT(info, ContainsRegex(line));
}

TEST_F(Commands, AStoredRecordOfAnyVersionIsReadAndLeftAlone)
{
    // The current record is cut to the 265 bytes of version 14, then given that version's number
    // and a preset name at the offset where version 14 has it.
    std::string version14 = MakeRecordWithISO(800).substr(0, 265);
    Poke<int>(version14, Record::kVersion, 14);
    PokeText(version14, 137, Record::kPresetNameSize, u"Früher");
    const std::string path = WriteFile(mFolder / "ältere", version14);

    EXPECT_THAT(Succeed({"info", kClip, "--options", "ältere"}), ContainsRegex("Preset: +Früher\n"));
    // The record is converted in memory for reading; info must not write the newer form back.
    EXPECT_EQ(ReadFile(path), version14);
}

TEST_F(Commands, AudioWritesEveryChannel)
{
    // A WAVE file of floats begins with 12 bytes of RIFF header, 26 of format chunk, 12 of fact
    // chunk and 8 of data chunk header.
    constexpr std::size_t kHeader = 58;
    // Two frames at one frame a second last two seconds, at 48000 samples each.
    constexpr std::size_t kSamples = 96000;
    Succeed({"make-clip", "sound.vrw", "--size", "64x64", "--frames", "2", "--rate", "1/1", "--audio", "3"});
    Succeed({"audio", "sound.vrw", "--out", "tön.wav"});

    const std::string wav = ReadFile(mFolder / "tön.wav");
    // Ends the test on a wrong size, because the reads below rely on that many bytes.
    ASSERT_EQ(wav.size(), kHeader + kSamples * 3 * sizeof(float));
    // The RIFF size leaves out its own eight bytes of tag and length. Further on come the channel
    // count at 22, the sample rate at 24, and the data size in the last four bytes of the header.
    EXPECT_EQ(Peek<std::uint32_t>(wav, 4), wav.size() - 8);
    EXPECT_EQ(Peek<std::uint16_t>(wav, 22), 3);
    EXPECT_EQ(Peek<std::uint32_t>(wav, 24), 48000u);
    EXPECT_EQ(Peek<std::uint32_t>(wav, kHeader - 4), wav.size() - kHeader);
    for (std::size_t word = 0; word < kSamples * 3; ++word)
    {
        // Channels are interleaved, and each has its own multiple of 440 Hz, so swapped channels
        // show. Word 7 is sample 2 of the second channel: 440 * (2 * 2) / 48000 turns of an 880 Hz
        // tone.
        const double turns = 440.0 * static_cast<double>((word % 3 + 1) * (word / 3)) / 48000;
        ASSERT_NEAR(Peek<float>(wav, kHeader + 4 * word), 0.5 * std::sin(2 * std::numbers::pi * turns), 1e-6) << word;
    }
}

TEST_F(Commands, FilesAndCopyGoByTheClipsRealFolder)
{
    const std::string sidecar = WriteFile(mFolder / "Rolle ü/my clip.vmd", SidecarNaming("look.cube"));
    // The order is sidecar, clip, and then the LUT that the sidecar names.
    EXPECT_EQ(Succeed({"files", kClip}), sidecar + '\n' + mPath + '\n' + mFolder / "Rolle ü/look.cube\n");

    // The "./" in the path must not show in the name of the copy's folder, which is that of the
    // folder the clip lies in.
    EXPECT_EQ(Succeed({"copy", "Rolle ü/./my clip.vrw", "new/backup"}), mFolder / "new/backup/Rolle ü/my clip.vrw\n");
    // The first copy has taken the folder's name, so the second gets "_1" behind it and leaves the
    // first alone.
    EXPECT_EQ(Succeed({"copy", kClip, "new/backup/"}), mFolder / "new/backup/Rolle ü_1/my clip.vrw\n");
    EXPECT_THAT(ListFolder(mFolder / "new/backup/Rolle ü"), ElementsAre("my clip.vmd", "my clip.vrw"));
}

TEST_F(Commands, FrameWritesTheRequestedFrameUpright)
{
    const std::string record = MakeRecordWithISO(200);
    WriteFile(mFolder / "dark", record);
    Succeed({"frame", kClip, "--out", "bïld.png", "--frame", "2", "--scale", "2", "--options", "dark"});

    // The same record goes to the clip in this process, so both sides develop frame 2 with ISO
    // 200.
    const Host::Clip& clip = OpenClip(mPath, record);
    const HC::VideoFrameRef frame = clip.GetFrame(clip.MakeRequest(2, CvPixelFormat::BGRX8u, 2));
    const std::byte* pixels = PD::QueryInterface<PD::IVideoFrameMemoryAccess>(frame)->GetMemory();
    // The image borrows the frame's memory, so the frame has to outlive it. At scale 2 the small
    // clip gives 64x32, with the bottom row first, while the PNG must begin with the top row;
    // hence the mirroring below.
    const QImage bottomRowFirst(reinterpret_cast<const uchar*>(pixels), 64, 32, QImage::Format_RGB32);
    EXPECT_TRUE(QImage::fromData(QByteArray::fromStdString(ReadFile(mFolder / "bïld.png"))) ==
                bottomRowFirst.mirrored());
}

TEST_F(Commands, PlayCountsTheFramesOfEveryFormat)
{
    // Without this variable "@RDC" is not offered, which a case further down relies on.
    mLauncher = {"KESTREL_GPU=1"};
    // The clip has three frames, so seven loops must count 21.
    for (const char* format : {"bgrx", "BGrx", "@RDB", "@RDC"})
        EXPECT_THAT(Succeed({"play", kClip, "--format", format, "--scale", "2", "--loops", "7"}),
                    MatchesRegex("21 frames, [0-9]+\\.[0-9] frames/s\n"));
}

TEST_F(Commands, SettingsTravelThroughTheSidecarToAnotherProcess)
{
    const std::string record = MakeRecordWithISO(3200);
    WriteFile(mFolder / "saved", record);
    Succeed({"vmd", "save", kClip, "--options", "saved"});

    WriteFile(mFolder / "other", MakeRecordWithISO(100));
    // "other" holds ISO 100 and must be overwritten, while "new" does not exist yet and must be
    // created.
    for (const char* file : {"other", "new"})
    {
        Succeed({"vmd", "reload", kClip, "--options", file});
        EXPECT_SAME_BYTES(ReadFile(mFolder / file), record);
    }
}

TEST_F(Commands, AReloadOverASidecarThatCannotBeReadSaysSoAndKeepsTheOptions)
{
    const std::string record = MakeRecordWithISO(3200);
    const std::string path = WriteFile(mFolder / "kept", record);
    const std::string sidecar = mFolder / "Rolle ü/my clip.vmd";
    // A reload must leave the options file as it was, and a save must refuse as well instead of
    // replacing a sidecar whose contents it could not read.
    const auto expectRefused = [&] {
        ExpectFailure({"vmd", "reload", kClip, "--options", "kept"},
                      kClip + ": cannot read the clip's settings: " + sidecar +
                          " could not be read. The settings were not changed.");
        EXPECT_SAME_BYTES(ReadFile(path), record);
        ExpectFailure({"vmd", "save", kClip, "--options", "kept"},
                      kClip + ": cannot save the sidecar: " + sidecar +
                          " could not be read. The settings were not saved.");
    };
    for (const std::string& unreadable : UnreadableSidecars("look.cube"))
    {
        WriteFile(sidecar, unreadable);
        expectRefused();
        EXPECT_EQ(ReadFile(sidecar), unreadable);
    }

    std::filesystem::remove(sidecar);
    std::filesystem::create_directory(sidecar);
    {
        SCOPED_TRACE("a folder");
        expectRefused();
    }
    std::filesystem::remove(sidecar);
    // The link names itself, so following it never reaches a file.
    std::filesystem::create_symlink("my clip.vmd", sidecar);
    {
        SCOPED_TRACE("a link to itself");
        expectRefused();
    }
    // Fails if the save has put a regular file in the link's place.
    EXPECT_EQ(std::filesystem::read_symlink(sidecar), "my clip.vmd");
}

TEST_F(Commands, ASaveGoesThroughASidecarThatLinksToAFileNotThereYet)
{
    WriteFile(mFolder / "saved", MakeRecordWithISO(3200));
    const std::string sidecar = mFolder / "Rolle ü/my clip.vmd";
    std::filesystem::create_directories(mFolder / "shared");
    // A relative link is resolved from the folder that it lies in, so this one leads to "shared"
    // beside the clip's folder.
    std::filesystem::create_symlink("../shared/my clip.vmd", sidecar);

    Succeed({"vmd", "save", kClip, "--options", "saved"});
    EXPECT_TRUE(std::filesystem::is_symlink(sidecar));
    EXPECT_THAT(ReadFile(mFolder / "shared/my clip.vmd"), HasSubstr("iso=\"3200\""));

    std::filesystem::remove(sidecar);
    // Here even the folder behind the link is missing, so the save must fail and still leave the
    // link as it is.
    std::filesystem::create_symlink("../nowhere/my clip.vmd", sidecar);
    ExpectFailure({"vmd", "save", kClip, "--options", "saved"},
                  kClip + ": cannot save the sidecar: The settings could not be written to the clip's VMD file: no "
                          "such file or folder");
    EXPECT_EQ(std::filesystem::read_symlink(sidecar), "../nowhere/my clip.vmd");
}

TEST_F(Commands, HelpAndTracesComeOnRequest)
{
    EXPECT_THAT(Succeed({"--help"}), HasSubstr("make-clip"));
    EXPECT_THAT(Succeed({"vmd", "save", "--help"}), HasSubstr("--options"));
    // Goes through Run, because the trace comes on the error stream, which Succeed requires to be
    // empty.
    EXPECT_THAT(Run({"files", kClip, "--trace", "7"}).mErrors, HasSubstr("Vireo SDK Version: "));
}

TEST_F(Commands, AFailureIsOneLineWithTheFileAndTheReason)
{
    WriteFile(mFolder / "foreign.vrw", "no clip");
    WriteFile(mFolder / "huge", std::string(100000, 'x'));
    // Turns the LUT on without naming one, which the save below must refuse.
    std::string lostLut = MakeRecordWithISO(800);
    Poke<std::uint8_t>(lostLut, Record::kLutEnabled, 1);
    WriteFile(mFolder / "lost", lostLut);

    // A line break in a path must come out as a space, or the message would be two lines. Frames
    // count from 0, so 3 is the first one past the end of three. The last case must complain about
    // the options file and not about the display, so the dialog's file is tried first.
    const std::pair<Words, std::string> kCases[] = {
        {{"info", "missing\n.vrw"}, "missing .vrw: no such file"},
        {{"info", "foreign.vrw"}, "foreign.vrw: cannot open the clip"},
        {{"info", kClip, "--options", "absent"}, "absent: no such file"},
        {{"vmd", "save", kClip, "--options", "absent"}, "absent: no such file"},
        {{"vmd", "save", kClip, "--options", "lost"}, kClip + ": cannot save the sidecar"},
        {{"vmd", "reload", kClip, "--options", "huge"}, "huge: too large"},
        {{"make-clip", "tiny.vrw", "--size", "8x8"}, "tiny.vrw: the width must be"},
        {{"make-clip", "\xFF.vrw"}, "\xFF.vrw: the path is not valid UTF-8"},
        {{"audio", kClip, "--out", "a.wav"}, kClip + ": the clip has no audio"},
        {{"copy", kClip, "huge"}, kClip + ": cannot copy to " + mFolder / "huge"},
        {{"frame", kClip, "--out", "a.png", "--frame", "3"}, kClip + ": there is no frame 3"},
        {{"frame", kClip, "--out", "nowhere/a.png"}, "nowhere/a.png: cannot write: no such file or folder"},
        {{"play", kClip, "--format", "@RDC"}, kClip + ": the format @RDC is not offered"},
        {{"settings", kClip, "--options", "nowhere/o"}, "nowhere/o: cannot write"},
    };
    for (const auto& [words, start] : kCases)
        ExpectFailure(words, start);
}

// Apart from the first two, the messages must begin with the name of the option at fault. No
// output file may appear either, since ExpectFailure compares the folder before and after.
TEST_F(Commands, AMistakeOnTheCommandLineIsOneLineToo)
{
    ExpectFailure({}, "a command is needed");
    ExpectFailure({"develop", kClip}, "there is no command \"develop\"");
    ExpectFailure({"frame", kClip}, "--out");
    ExpectFailure({"frame", kClip, "--out", "a.png", "--scale", "3"}, "--scale");
    ExpectFailure({"frame", kClip, "--out", "a.png", "--frame", "-1"}, "--frame");
    ExpectFailure({"play", kClip, "--loops", "0"}, "--loops");
    ExpectFailure({"make-clip", "a.vrw", "--size", "640"}, "--size");
    ExpectFailure({"make-clip", "a.vrw", "--meta", "iso"}, "--meta");
    ExpectFailure({"settings", kClip, "--layouts", "newest"}, "--layouts");
}

TEST_F(Commands, WithoutADisplayTheDialogsFailAndSaySo)
{
    // The options file "o" must not be left behind when the dialog could not be shown.
    ExpectFailure({"settings", kClip, "--options", "o"}, kClip + ": cannot show the settings dialog: ");
    EXPECT_THAT(Run({"settings", kClip, "--white-balance", "--skin", "6"}).mErrors,
                ContainsRegex("white-balance dialog: .*display"));
}

TEST_F(Commands, AWriteThatFailsHalfWayKeepsTheFileThatWasThere)
{
    const std::string record = MakeRecordWithISO(100);
    const std::string path = WriteFile(mFolder / "kept", record);
    // Has to come before the launcher is set, since the limit would keep the clip itself from
    // being written.
    Succeed({"make-clip", "sound.vrw", "--size", "512x256", "--frames", "1", "--audio", "1"});

    // Keeps the host from writing a file beyond 1000 bytes, which stands in for a full disk. The
    // test's own process is not limited.
    mLauncher = {"prlimit", "--fsize=1000"};
    const std::string full = "kept: cannot write: the disk is full";
    ExpectFailure({"vmd", "reload", kClip, "--options", "kept"}, full);
    ExpectFailure({"audio", "sound.vrw", "--out", "kept"}, full);
    ExpectFailure({"frame", "sound.vrw", "--out", "kept"}, full);
    // One look is enough for the three commands, as they all had the same file as their target.
    EXPECT_SAME_BYTES(ReadFile(path), record);

    // The copy has to clean up after itself: a half-written clip or a new "backup" folder would
    // show in the listing.
    ExpectFailure({"copy", kClip, "backup"},
                  kClip + ": cannot copy to " + mFolder / "backup/Rolle ü/my clip.vrw" + ": the disk is full");

    const std::string sidecar = WriteFile(mFolder / "Rolle ü/my clip.vmd", SidecarNaming("look.cube"));
    ExpectFailure({"vmd", "save", kClip, "--options", "kept"},
                  kClip + ": cannot save the sidecar: The settings could not be written to the clip's VMD file: the "
                          "disk is full");
    // The old sidecar must survive whole, neither cut short nor mixed with the new settings.
    EXPECT_EQ(ReadFile(sidecar), SidecarNaming("look.cube"));
}

} // namespace
} // namespace Testing
