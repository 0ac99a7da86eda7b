// What the host hands over may hold any bytes.

#include "DialogTest.h"

#include <limits>
#include <random>

namespace Testing {
namespace {

using namespace Record;

// Feeds the dialogs damaged or random records and clip information. They must open, paint and take
// edits, and no exception may be logged apart from the decode failures that mRendersMayFail
// admits.
class OddRecords : public DialogTest
{
protected:
    OddRecords()
    {
        // A decode may well fail on such records. TearDown then passes over the failures logged
        // under the decode's name, but still reports others.
        mRendersMayFail = true;
        UseClip(SmallHdrClip());
    }

    /// The same in every run.
    std::string MakeNoise(std::size_t inSize)
    {
        // The generator has its default seed and carries on from call to call. Each block of noise
        // differs from the last, and the order of the calls decides which bytes a case gets.
        std::string bytes(inSize, '\0');
        std::ranges::generate(bytes, [&] { return static_cast<char>(mRandom()); });
        return bytes;
    }

    /// The record with this value in every field of four bytes.
    template <class T>
    std::string FillWith(T inValue) const
    {
        std::string record = mRecord;
        for (std::size_t byte = kKelvin; byte < kPresetName; byte += sizeof inValue)
            Poke<T>(record, byte, inValue);
        // The mode is set to 0, because a preset with a mode that no clip has is refused for that
        // alone, whatever the other values are.
        return With(record, {{kHDRMode, 0}, {kHDRBlend, inValue}});
    }

    std::mt19937 mRandom;
};

TEST_F(OddRecords, CanBeOpenedPaintedAndEdited)
{
    // A preset that no decode could develop is refused when it is chosen, once for each pipeline.
    using Floats = std::numeric_limits<float>;
    // The flag tells whether the preset is refused. NaN and infinity are, while huge finite
    // numbers are not. INT32_MIN has the bits of the float -0, and bytes of 0xFF read as NaN in a
    // float.
    const std::pair<std::string, bool> records[] = {{FillWith(Floats::quiet_NaN()), true},
                                                    {FillWith(-Floats::infinity()), true},
                                                    {FillWith(Floats::max()), false},
                                                    {FillWith(7000.f), false},
                                                    {FillWith(INT32_MIN), false},
                                                    {std::string(kSize, '\0'), false},
                                                    {std::string(kSize, '\xFF'), true},
                                                    {std::string(kSize, 'x'), true},
                                                    {MakeNoise(kSize), true},
                                                    {MakeNoise(kSize), true},
                                                    {MakeNoise(kSize), true},
                                                    {MakeNoise(kSize), true}};

    for (std::size_t i = 0; i < std::size(records); ++i)
    {
        SCOPED_TRACE(i);
        const auto& [odd, isRefused] = records[i];
        // The same bytes serve as a preset file and as the record that the dialog opens on.
        WritePreset("Odd", odd);
        mRecord = odd;
        const std::string record = Edit([&](UIWindow& ioWindow) {
            // The pipeline is chosen at the end of a round. The first round thus begins with what
            // the record asks for, the second with "Legacy", and the tint is typed under "VPP2".
            for (const char* pipeline : {"Legacy", "VPP2"})
            {
                ioWindow.Grab();
                ioWindow["kCurveEditorSubViewID"].ClickAt({1, 127});
                ioWindow["kMidtones_X_Slider"].SlideTo(0.5);
                ioWindow["setWhitePointButton"].Click();
                ioWindow["preview"].ClickAt({300, 195});
                if (isRefused)
                    mDriver.AnswerMessageBox("OK");
                ioWindow["presetPopup"].Choose("Odd");
                ioWindow["vppVersionPopup"].Choose(pipeline);
            }
            // A last edit shows that the dialog still writes to the record: the typed 12 must be
            // read back as exactly 12.
            ioWindow["tintNumberEdit"].Enter("12");
        });
        EXPECT_EQ(Peek<float>(record, kTint), 12);
    }
}

TEST_F(OddRecords, CodesThatNoListHasAreShownAsTheFirstItemOrAsNoneAndKept)
{
    // One code lies below the lists' positions and one far above.
    for (const int code : {-1, 999})
    {
        for (const std::size_t byte : {4, 53, 57, 61, 117, 121, 125, 357, 361})
            Store({kLegacy, {byte, code}});
        const std::string record = Edit([](UIWindow& ioWindow) {
            // An edit of something else, which gives the record the name "Custom". The unknown
            // codes must pass through it unchanged, although the popups show the first item or
            // none.
            ioWindow["kTEB"].Click();
            for (const char* id : {"gammaCurvePopup", "colorspacePopup", "debayerDetailPopup", "OLPFCompensationPopup",
                                   "chromaDenoisePopup"})
                EXPECT_EQ(ioWindow[id].Value(), 0) << id;
            for (const char* id : {"TimecodePopup", "ISOPopup", "outputToneMapPopup"})
                EXPECT_EQ(ioWindow[id].Value(), -1) << id;
        });
        EXPECT_SAME_BYTES(record, With(mRecord, {Flag(kTEB, true), kCustom}));
    }
}

TEST_F(OddRecords, ADamagedRecordIsShownAndKeptWithTheClipsOwnValuesWhereItIsDamaged)
{
    // Kept from before the damage, as the values that the dialog has to fall back on.
    const std::string own = mRecord;
    Store({{kKelvin, std::numeric_limits<float>::quiet_NaN()}, {kHDRMode, 1151042217}});
    const std::string record = Edit([&](UIWindow& ioWindow) {
        EXPECT_EQ(std::stof(ioWindow["kelvinNumberEdit"].Text()), Peek<float>(own, kKelvin));
        EXPECT_EQ(ioWindow["selectTrackPopup"].Value(), Peek<int>(own, kHDRMode));
    });
    // Compared with the clip's own record and not with mRecord: accepting the dialog replaces the
    // two damaged fields.
    EXPECT_SAME_BYTES(record, own);
}

TEST_F(OddRecords, TheWhiteBalanceDialogOpensOnAnyClipInformation)
{
    // Offsets within the clip information, used below to change one number at a time in an
    // otherwise good block.
    constexpr std::size_t kWidth = 3596, kHeight = 3600, kFrameCount = 3620;
    const std::string good(AsBytes(MakeBlock().mClipInfo));
    const std::string infos[] = {MakeNoise(good.size()),
                                 MakeNoise(good.size()),
                                 std::string(good.size(), '\0'),
                                 std::string(good.size(), '\xFF'),
                                 With(good, {{kWidth, 4096}}),
                                 With(good, {{kHeight, 4}}),
                                 With(good, {{kFrameCount, UINT32_MAX}})};

    for (const std::string& info : infos)
    {
        // The address picks out the first round, which pairs random information with a random
        // record. The others keep the clip's record. This has to come before MakeBlock, which
        // copies mRecord.
        mRecord = &info == infos ? MakeNoise(kSize) : mClip->GetOptions();
        imSourceSettingsBlock block = MakeBlock();
        // Overwrites what command 1 filled in within MakeBlock.
        std::memcpy(block.mClipInfo, info.data(), info.size());
        const std::string record = RunWhiteBalanceDialog(block, [](UIWindow& ioWindow) {
            ioWindow.PressKey(Key::End);
            ioWindow["setWhitePointButton"].Click();
            ioWindow["preview"].ClickAt({420, 260});
            ioWindow.Grab();
            // After a pick and a cancel the record must come back byte for byte, even when it was
            // noise.
            ioWindow["cancelButton"].Click();
        });
        EXPECT_SAME_BYTES(record, mRecord);
    }
}

} // namespace
} // namespace Testing
