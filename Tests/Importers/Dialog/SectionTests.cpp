// How controls bear on each other: the pipelines, the enable rules, HDR blends and the CDL.

#include "DialogTest.h"

namespace Testing {
namespace {

using namespace Record;
using Sections = DialogTest;
using testing::DoubleNear;
using testing::Pointwise;
using IDs = std::vector<std::string>;

// Returns the disabled ones in the order given, so the result can be compared directly with a
// list; an empty result means that all are enabled.
IDs FindDisabled(const UIWindow& inWindow, IDs inIDs)
{
    std::erase_if(inIDs, [&](const std::string& inID) { return inWindow[inID].IsEnabled(); });
    return inIDs;
}

// Pairs ids and values by position, and fails if the two lists differ in length. The tolerance
// absorbs the rounding of values held as float.
void ExpectValues(const UIWindow& inWindow, const IDs& inIDs, const std::vector<double>& inValues)
{
    std::vector<double> values;
    for (const std::string& id : inIDs)
        values.push_back(inWindow[id].Value());
    EXPECT_THAT(values, Pointwise(DoubleNear(1e-5), inValues));
}

// The same ids occur in both control trees, and Hidden reads the one not on show. Before the
// switch the hidden tint slider already follows the edit, while the hidden number edit stays at 0
// until its tree appears.
TEST_F(Sections, ThePipelinePopupSwitchesTreesAndTakesTheColoursOfTheNewOne)
{
    Store({{kColorVersion, 1}, {kColorSpace, 12}, {kGammaCurve, 9}});
    Screenshot picture;
    const std::string vpp2 = Edit([&](UIWindow& ioWindow) {
        ioWindow["tintNumberEdit"].Enter("20");
        ioWindow["exposureNumberEdit"].Enter("2.5");
        EXPECT_EQ(ioWindow.Hidden("tintScrubSlider").Value(), 20);
        EXPECT_EQ(ioWindow.Hidden("tintNumberEdit").Value(), 0);

        ioWindow["vppVersionPopup"].Choose("VPP2");
        EXPECT_TRUE(ioWindow["kPrimarySectionViewID"].IsVisible());
        EXPECT_FALSE(ioWindow["kWhiteBalanceSectionViewID"].IsVisible());
        ExpectValues(ioWindow, {"tintNumberEdit", "exposureScrubSlider"}, {20, 0});
        picture = GrabPicture(ioWindow);
    });
    // Switching replaces the colour version, space and curve with those of VPP2, but keeps the
    // tint and exposure entered in the legacy tree.
    EXPECT_SAME_BYTES(
        vpp2,
        With(mRecord,
             {{kColorVersion, 3}, {kColorSpace, 1}, {kGammaCurve, 15}, {kTint, 20.f}, {kExposure, 2.5f}, kCustom}));
    EXPECT_EQ(picture, DeliverPicture(vpp2));

    // Returning to Legacy restores version 1, space 12 and curve 9, so the legacy colours must be
    // remembered while VPP2 is chosen. Only the custom mark remains of the round trip.
    const std::string thereAndBack = Edit([](UIWindow& ioWindow) {
        ioWindow["vppVersionPopup"].Choose("VPP2");
        ioWindow["vppVersionPopup"].Choose("Legacy");
    });
    EXPECT_SAME_BYTES(thereAndBack, With(mRecord, {kCustom}));
}

TEST_F(Sections, VPP2OffersTwoOutputsAndReplacesAnyOther)
{
    // Kept before Store changes the output, as this is what the dialog must fall back to.
    const std::string standard = mRecord;
    Store({{kColorSpace, 5}, {kGammaCurve, 3}});
    const std::string record = Edit([&](UIWindow& ioWindow) {
        EXPECT_THAT(ioWindow["primaryColorspacePopup"].Items(), ElementsAre("VireoWideGamutRGB"));
        EXPECT_THAT(ioWindow["primaryGammaCurvePopup"].Items(), ElementsAre("Scene Log 10"));
        EXPECT_THAT(ioWindow["outputColorspacePopup"].Items(), ElementsAre("Rec.709", "VireoWideGamutRGB"));
        EXPECT_THAT(ioWindow["outputGammaCurvePopup"].Items(), ElementsAre("BT.1886", "Scene Log 10"));
        EXPECT_EQ(GrabPicture(ioWindow), DeliverPicture(standard));
    });
    // Opening alone makes the replacement. The record has no kCustom, so it does not count as an
    // edit by the user.
    EXPECT_SAME_BYTES(record, standard);
}

TEST_F(Sections, ColourVersion1LacksWhatCameWithVersion2)
{
    Store({kLegacy, {kColorSpace, 3}, {kGammaCurve, 7}});
    const IDs later = {"shadowSlider", "shadowNumberEdit", "shadowLabel", "FLEXSlider", "FLEXNumberEdit", "FLEXLabel"};
    const std::string record = Edit([&](UIWindow& ioWindow) {
        const UIControl space = ioWindow["colorspacePopup"], gamma = ioWindow["gammaCurvePopup"];
        // Going to version 1, 2 and 1 again tests both directions, and ends on version 1, which
        // the record is compared with below.
        for (const bool isVersion1 : {true, false, true})
        {
            ioWindow["colorVersionPopup"].Choose(isVersion1 ? "Version 1" : "Version 2");
            EXPECT_EQ(FindDisabled(ioWindow, later), isVersion1 ? later : IDs());
            // The stored space 3 and curve 7 keep their numbers and only change their names with
            // the version, which is why the record below differs in nothing but version and custom
            // mark.
            EXPECT_EQ(space.Text(), isVersion1 ? "VIREOspace" : "VIREOcolor");
            EXPECT_EQ(gamma.Text(), isVersion1 ? "VIREOspace" : "VIREOgamma");
            EXPECT_NE(space.IsItemEnabled(5), isVersion1);
            EXPECT_NE(gamma.IsItemEnabled(3), isVersion1);
        }
        // Counted while version 1 is chosen: entries it lacks are disabled rather than removed, so
        // positions in the popups stay the same for both versions.
        EXPECT_EQ(space.Items().size(), 15u);
        EXPECT_EQ(gamma.Items().size(), 16u);
        EXPECT_EQ(ioWindow["ISOPopup"].Items().size(), 28u);
    });
    EXPECT_SAME_BYTES(record, With(mRecord, {{kColorVersion, 1}, kCustom}));
}

TEST_F(Sections, TheClipsMinimumVersionLimitsTheChoiceButLeavesAWayBack)
{
    // A minimum of 2, for example, disables Version 1, leaves Version 2 and the pipeline popup
    // enabled, and a minimum of 3 rules out the whole legacy pipeline.
    for (const int minimum : {0, 1, 2, 3})
    {
        SCOPED_TRACE(minimum);
        UseClip(SmallClip({{"minimum_color_version", std::to_string(minimum)}}));
        WritePreset("Old", With(mRecord, {kLegacy}));
        Inspect([&](UIWindow& ioWindow) {
            const UIControl pipeline = ioWindow["vppVersionPopup"];
            EXPECT_EQ(pipeline.IsEnabled(), minimum < 3);

            // A preset can bring in a legacy record that the clip does not allow. VPP2 must then
            // still be selectable, and once it is chosen the popup is locked again for a minimum
            // of 3.
            ioWindow["presetPopup"].Choose("Old");
            EXPECT_EQ(ioWindow["colorVersionPopup"].IsItemEnabled(0), minimum <= 1);
            EXPECT_EQ(ioWindow["colorVersionPopup"].IsItemEnabled(1), minimum <= 2);
            pipeline.Choose("VPP2");
            EXPECT_TRUE(ioWindow["kPrimarySectionViewID"].IsVisible());
            EXPECT_EQ(pipeline.IsEnabled(), minimum < 3);
        });
    }

    // The clip from the last pass, with a minimum of 3, is still in use. A legacy record stored
    // for it must open as Legacy with the popup enabled, or the user could not leave it.
    Store({kLegacy});
    Inspect([](UIWindow& ioWindow) {
        EXPECT_EQ(ioWindow["vppVersionPopup"].Text(), "Legacy");
        EXPECT_TRUE(ioWindow["vppVersionPopup"].IsEnabled());
    });
}

TEST_F(Sections, TheSensorDisablesLegacyControlsForGood)
{
    const IDs all = {"kTEB",
                     "setWhitePointButton",
                     "kelvinScrubSlider",
                     "kelvinNumberEdit",
                     "tintScrubSlider",
                     "tintNumberEdit",
                     "highlightScrubSlider",
                     "highlightNumberEdit",
                     "colorspacePopup",
                     "saturationScrubSlider",
                     "saturationNumberEdit"};
    // Sensor id 3 alone disables kTEB. The other controls also need the name to contain MONOCHROME
    // in capitals, wherever it stands; with id 4 even that name disables nothing.
    const struct
    {
        std::string mID, mName;
        IDs mDisabled;
    } kSensors[] = {{"3", "A MONOCHROME one", all}, {"3", "Monochrome", {"kTEB"}}, {"4", "MONOCHROME", {}}};

    for (const auto& sensor : kSensors)
    {
        UseClip(SmallClip({{"sensor_id", sensor.mID}, {"sensor_name", sensor.mName}}));
        Inspect([&](UIWindow& ioWindow) {
            // The rules apply to the legacy tree only, so the dialog starts under VPP2 with these
            // controls enabled for each sensor.
            EXPECT_THAT(FindDisabled(ioWindow, {"kChromaNoiseReduction", "setWhitePointButton", "tintNumberEdit"}),
                        IsEmpty());
            ioWindow["vppVersionPopup"].Choose("Legacy");
            EXPECT_EQ(FindDisabled(ioWindow, all), sensor.mDisabled) << sensor.mName;
        });
    }
}

TEST_F(Sections, KelvinIsShownInWholeNumbersAndKeptBeyondTheSlider)
{
    const IDs kelvin = {"kelvinScrubSlider", "kelvinNumberEdit"};
    Store({{kKelvin, 12000.7f}});
    const std::string untouched = Edit([&](UIWindow& ioWindow) {
        // The slider stops at its upper end, 9400, while the edit shows the stored 12000.7 cut
        // down to 12000, not rounded to 12001. After the switch the edit shows 9400 too.
        ExpectValues(ioWindow, kelvin, {9400, 12000});
        ioWindow["vppVersionPopup"].Choose("Legacy");
        ExpectValues(ioWindow, kelvin, {9400, 9400});
    });
    // Neither showing the value nor switching trees may write the limited or shortened number back
    // to the record.
    EXPECT_EQ(Peek<float>(untouched, kKelvin), 12000.7f);

    const std::string dragged = Edit([&](UIWindow& ioWindow) {
        ioWindow["kelvinScrubSlider"].SlideTo(5600.75);
        ExpectValues(ioWindow, kelvin, {5600.75, 5600});
    });
    EXPECT_EQ(Peek<float>(dragged, kKelvin), 5600.75f);
}

TEST_F(Sections, EachBlendModeKeepsItsOwnBlend)
{
    const IDs blend = {"BlendSlider", "BlendNumberEdit"};
    UseClip(StripClip(2));
    Store({{kHDRMode, 3}, {kHDRBlend, -0.5f}});
    const std::string record = Edit([&](UIWindow& ioWindow) {
        // Expects slider and edit to agree. A blend of 0 stands for a single track, where both are
        // disabled, so this helper cannot be used for a blend mode whose blend is 0.
        const auto choose = [&](const std::string& inMode, double inBlend) {
            SCOPED_TRACE(inMode);
            ioWindow["selectTrackPopup"].Choose(inMode);
            ExpectValues(ioWindow, blend, {inBlend, inBlend});
            EXPECT_EQ(FindDisabled(ioWindow, blend), inBlend == 0 ? blend : IDs());
        };
        EXPECT_EQ(ioWindow["selectTrackPopup"].Text(), "2");
        choose("1", 0);
        // The stored -0.5 is the starting value of both blend modes although the record opened on
        // track 2. Sliding Blend to 0.4 therefore leaves Smooth Motion at -0.5.
        choose("Blend", -0.5);
        ioWindow["BlendSlider"].SlideTo(0.4);
        choose("Smooth Motion", -0.5);
        ioWindow["BlendNumberEdit"].Enter("0.7");
        choose("Blend", 0.4);

        // The remembered blends are shared by both trees: Smooth Motion still has the 0.7 entered
        // under VPP2.
        ioWindow["vppVersionPopup"].Choose("Legacy");
        ioWindow["kTEB"].Click();
        EXPECT_THAT(ioWindow["selectTrackPopup"].Items(), ElementsAre("Blend", "Smooth Motion", "1", "2"));
        choose("Smooth Motion", 0.7);
        choose("1", 0);
    });
    // Mode 2 is the item "1", since modes are positions in the popup. Though a single track shows
    // a blend of 0, the record keeps 0.7 from the blend mode chosen last.
    EXPECT_SAME_BYTES(record, With(mRecord, {kLegacy, Flag(kTEB, true), {kHDRMode, 2}, {kHDRBlend, 0.7f}, kCustom}));
}

TEST_F(Sections, AClipOfOneTrackHasNoHDRChoice)
{
    const IDs hdr = {"selectTrackPopup", "BlendSlider", "BlendNumberEdit"};
    Store({{kHDRMode, 0}, {kHDRBlend, 0.5f}});
    const std::string record = Edit([&](UIWindow& ioWindow) {
        EXPECT_EQ(FindDisabled(ioWindow, hdr), hdr);
        // The edit shows 0 because the choice is disabled, yet the stored 0.5 must survive, as the
        // comparison at the end shows.
        EXPECT_EQ(ioWindow["BlendNumberEdit"].Text(), "0.000");
        ioWindow["vppVersionPopup"].Choose("Legacy");
        EXPECT_EQ(FindDisabled(ioWindow, hdr), hdr);
        EXPECT_THAT(ioWindow["selectTrackPopup"].Items(), ElementsAre("Blend", "Smooth Motion"));
    });
    EXPECT_SAME_BYTES(record, With(mRecord, {kLegacy, kCustom}));
}

TEST_F(Sections, TheTrackPopupOfAClipOfOneTrackShowsOneOfItsItemsWhateverTheRecordSays)
{
    // Both give the record the clip's first track, which has no item of its own.
    WritePreset("Dark", With(mRecord, {{kHDRMode, 3}}));
    const Script kWays[] = {
        [](UIWindow& ioWindow) { ioWindow["reset"].Click(); },
        [](UIWindow& ioWindow) { ioWindow["presetPopup"].Choose("Dark"); },
    };
    for (const Script& way : kWays)
    {
        // Each pass starts from Smooth Motion, so that the change to Blend is visible. Blend is
        // only what the popup falls back to; the record holds mode 2, the first track, even where
        // the preset asked for 3.
        Store({{kHDRMode, 1}});
        const std::string record = Edit([&](UIWindow& ioWindow) {
            EXPECT_EQ(ioWindow["selectTrackPopup"].Text(), "Smooth Motion");
            way(ioWindow);
            EXPECT_EQ(ioWindow["selectTrackPopup"].Text(), "Blend");
            ioWindow["vppVersionPopup"].Choose("Legacy");
            EXPECT_EQ(ioWindow["selectTrackPopup"].Text(), "Blend");
            EXPECT_FALSE(ioWindow["selectTrackPopup"].IsEnabled());
        });
        EXPECT_EQ(Peek<int>(record, kHDRMode), 2);
    }
}

/// The Global slider, the channels' sliders, then their number edits.
IDs GetCDLGroup(const std::string& inGroup)
{
    // Callers list expected values in this order: global, three sliders, three edits. The group
    // "Slope" gives "kSlopeGlobalSlider" first.
    IDs ids;
    for (const char* rest : {"GlobalSlider", "RedSlider", "GreenSlider", "BlueSlider", "RedNumberEdit",
                             "GreenNumberEdit", "BlueNumberEdit"})
        ids.push_back("k" + inGroup + rest);
    return ids;
}

TEST_F(Sections, AGlobalSliderMovesItsChannelsAndFollowsTheirAverage)
{
    const IDs slope = GetCDLGroup("Slope"), offset = GetCDLGroup("Offset"), power = GetCDLGroup("Power");
    // In the numeric keys, channels are 12 apart and groups 4 apart: red slope is 309, green slope
    // 321 and red offset 313. The values are multiples of 1/8, which float holds exactly, so
    // records can be compared byte by byte.
    Store({Flag(kCDLEnabled, true), {309, 1.25f}, {321, 0.875f}, {333, 0.875f}});
    Screenshot picture;
    const std::string record = Edit([&](UIWindow& ioWindow) {
        ExpectValues(ioWindow, slope, {1, 1.25, 0.875, 0.875, 1.25, 0.875, 0.875});
        // The global slider starts at the average, (1.25 + 0.875 + 0.875) / 3 = 1. Moving it to
        // 1.5 adds 0.5 to each channel.
        ioWindow["kSlopeGlobalSlider"].SlideTo(1.5);
        ExpectValues(ioWindow, slope, {1.5, 1.75, 1.375, 1.375, 1.75, 1.375, 1.375});
        EXPECT_EQ(ioWindow["presetPopup"].Text(), "Custom");
        // Another 0.5 would take red to 2.25, so it stops at 2. The global slider stays where it
        // was dragged, although the average is now below 2.
        ioWindow["kSlopeGlobalSlider"].SlideTo(2);
        ExpectValues(ioWindow, slope, {2, 2, 1.875, 1.875, 2, 1.875, 1.875});

        ioWindow["kOffsetBlueSlider"].SlideTo(-0.75);
        ExpectValues(ioWindow, offset, {-0.25, 0, 0, -0.75, 0, 0, -0.75});
        // The average was -0.25, so each channel moves by -0.375. Blue would reach -1.125 and is
        // held at -1.
        ioWindow["kOffsetGlobalSlider"].SlideTo(-0.625);

        // Power sliders run against their numbers: 0.25 puts the slider at 2 - 0.25 = 1.75. The
        // global slider averages slider positions, (1.75 + 1 + 1) / 3 = 1.25, so moving it up
        // lowers the numbers.
        ioWindow["kPowerRedNumberEdit"].Enter("0.25");
        ExpectValues(ioWindow, power, {1.25, 1.75, 1, 1, 0.25, 1, 1});
        ioWindow["kPowerGlobalSlider"].SlideTo(1.375);
        ExpectValues(ioWindow, power, {1.375, 1.875, 1.125, 1.125, 0.125, 0.875, 0.875});
        picture = GrabPicture(ioWindow);
    });
    EXPECT_SAME_BYTES(record, With(mRecord, {{309, 2.f},
                                             {321, 1.875f},
                                             {333, 1.875f}, // Slope.
                                             {313, -0.375f},
                                             {325, -0.375f},
                                             {337, -1.f}, // Offset.
                                             {317, 0.125f},
                                             {329, 0.875f},
                                             {341, 0.875f}, // Power.
                                             kCustom}));
    EXPECT_EQ(picture, DeliverPicture(record));
}

TEST_F(Sections, TheCDLsSwitchAndGlobalPositionsFollowAPreset)
{
    IDs controls = {"kCDLSaturationSlider", "kCDLSaturationNumberEdit"};
    for (const char* group : {"Slope", "Offset", "Power"})
        std::ranges::copy(GetCDLGroup(group), std::back_inserter(controls));
    // With the CDL off only the sliders are disabled and the number edits stay usable. Erasing
    // keeps the order, which the comparisons rely on.
    IDs sliders = controls;
    std::erase_if(sliders, [](const std::string& inID) { return !inID.ends_with("Slider"); });

    WritePreset("Dim", With(mRecord, {Flag(kCDLEnabled, true), {309, 0.5f}, {321, 0.5f}, {333, 0.5f}}));
    Inspect([&](UIWindow& ioWindow) {
        EXPECT_EQ(FindDisabled(ioWindow, controls), sliders);
        ioWindow["presetPopup"].Choose("Dim");
        EXPECT_THAT(FindDisabled(ioWindow, controls), IsEmpty());
        // The preset must have put the global slider at 0.5, so that this adds 0.25 to each
        // channel. From a stale position of 1 the channels would drop to 0.25 instead.
        ioWindow["kSlopeGlobalSlider"].SlideTo(0.75);
        ExpectValues(ioWindow, GetCDLGroup("Slope"), std::vector(7, 0.75));
        ioWindow["kCdlEnableLabelText"].Click();
        EXPECT_EQ(FindDisabled(ioWindow, controls), sliders);
    });
}

} // namespace
} // namespace Testing
