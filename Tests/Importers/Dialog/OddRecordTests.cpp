// What the host hands over may hold any bytes.

#include "DialogTest.h"

#include <limits>
#include <random>

namespace Testing {
namespace {

using namespace Record;

class OddRecords : public DialogTest
{
protected:
    OddRecords()
    {
        mRendersMayFail = true;
        UseClip(SmallHdrClip());
    }

    /// The same in every run.
    std::string MakeNoise(std::size_t inSize)
    {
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
        return With(record, {{kHDRMode, 0}, {kHDRBlend, inValue}});
    }

    std::mt19937 mRandom;
};

TEST_F(OddRecords, CanBeOpenedPaintedAndEdited)
{
    using Floats = std::numeric_limits<float>;
    const std::string records[] = {FillWith(Floats::quiet_NaN()),
                                   FillWith(-Floats::infinity()),
                                   FillWith(Floats::max()),
                                   FillWith(7000.f),
                                   FillWith(INT32_MIN),
                                   std::string(kSize, '\0'),
                                   std::string(kSize, '\xFF'),
                                   std::string(kSize, 'x'),
                                   MakeNoise(kSize),
                                   MakeNoise(kSize),
                                   MakeNoise(kSize),
                                   MakeNoise(kSize)};

    for (std::size_t i = 0; i < std::size(records); ++i)
    {
        SCOPED_TRACE(i);
        WritePreset("Odd", records[i]);
        mRecord = records[i];
        const std::string record = Edit([](UIWindow& ioWindow) {
            for (const char* pipeline : {"Legacy", "IPP2"})
            {
                ioWindow.Grab();
                ioWindow["kCurveEditorSubViewID"].ClickAt({1, 127});
                ioWindow["kMidtones_X_Slider"].SlideTo(0.5);
                ioWindow["setWhitePointButton"].Click();
                ioWindow["preview"].ClickAt({300, 195});
                ioWindow["presetPopup"].Choose("Odd");
                ioWindow["ippVersionPopup"].Choose(pipeline);
            }
            ioWindow["tintNumberEdit"].Enter("12");
        });
        EXPECT_EQ(Peek<float>(record, kTint), 12);
    }
}

TEST_F(OddRecords, CodesThatNoListHasAreShownAsTheFirstItemOrAsNoneAndKept)
{
    for (const int code : {-1, 999})
    {
        for (const std::size_t byte : {4, 53, 57, 61, 117, 121, 125, 357, 361, 507})
            Store({kLegacy, {byte, code}});
        const std::string record = Edit([](UIWindow& ioWindow) {
            ioWindow["kDEB"].Click();
            for (const char* id : {"gammaCurvePopup", "colorspacePopup", "debayerDetailPopup", "OLPFCompensationPopup",
                                   "chromaDenoisePopup"})
                EXPECT_EQ(ioWindow[id].Value(), 0) << id;
            for (const char* id : {"TimecodePopup", "ISOPopup", "outputToneMapPopup", "selectTrackPopup"})
                EXPECT_EQ(ioWindow[id].Value(), -1) << id;
        });
        EXPECT_SAME_BYTES(record, With(mRecord, {Flag(kDEB, true), kCustom}));
    }
}

TEST_F(OddRecords, TheWhiteBalanceDialogOpensOnAnyClipInformation)
{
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
        mRecord = &info == infos ? MakeNoise(kSize) : mClip->GetOptions();
        imSourceSettingsBlock block = MakeBlock();
        std::memcpy(block.mClipInfo, info.data(), info.size());
        const std::string record = RunWhiteBalanceDialog(block, [](UIWindow& ioWindow) {
            ioWindow.PressKey(Key::End);
            ioWindow["setWhitePointButton"].Click();
            ioWindow["preview"].ClickAt({420, 260});
            ioWindow.Grab();
            ioWindow["cancelButton"].Click();
        });
        EXPECT_SAME_BYTES(record, mRecord);
    }
}

} // namespace
} // namespace Testing
