// Every control that edits one setting: which bytes it writes, and what it shows of them.

#include "DialogTest.h"

namespace Testing {
namespace {

using namespace Record;

// Bits, so that a row of a table can belong to both trees while a test runs on one.
enum Trees
{
    kInLegacy = 1,
    kInVPP2 = 2,
    kInBoth = kInLegacy | kInVPP2,
};

/// A number edit's decimals, and its steps: plain, with Shift, with Control.
struct Steps
{
    std::size_t mDecimals;
    double mPlain, mShift, mControl;
};
// Fine and coarse differ in the step with Control alone. Its 0.001 is less than two decimals can
// show, so the tests measure steps by the edit's value and not by its text.
constexpr Steps kFine{2, 0.01, 0.1, 0.001}, kCoarse{2, 0.01, 0.1, 0.1}, kLGG{2, 0.01, 0.1, 0.01};
constexpr Steps kCDL{3, 0.01, 0.1, 0.1};

// What sets a pair apart from the others. Sliders turn the preset to Custom for every kind; the
// second kind does so for typing too.
enum Kind
{
    kPlain,
    kTypingIsCustom,
    kReversed, ///< The slider shows 2 less the value.
};

// A slider and a number edit that share one float of the record. The same two names can occur once
// per tree with different bytes, as exposure does at 21 and 301.
struct Pair
{
    Trees mTrees;
    std::string mSlider, mEdit;
    // The offset of the float in the record.
    std::size_t mByte;
    // The bounds of both controls and of the field. They also fit a reversed pair, since 2 less
    // the value maps the range 0 to 2 onto itself.
    double mMinimum, mMaximum;
    // Also a sum of few powers of two, so that it survives the trip through text and float and can
    // be compared exactly.
    float mValue; ///< No two pairs of a group have the same.
    Steps mSteps;
    Kind mKind = kPlain;

    // Where the slider stands for the value: a power of 0.625 is shown at 1.375, while the edit
    // shows 0.625.
    double GetPosition() const { return mKind == kReversed ? 2 - mValue : mValue; }
};

// The x values of the curve's points rise from 0.125 to 0.875, so that no point pushes another
// when all are set together. Keep their rows in the order from shadows to highlights: the test of
// the ranges leaves each at its minimum, and relies on the later rows not moving the earlier ones.
const Pair kPairs[] = {
    {kInBoth, "BlendSlider", "BlendNumberEdit", 511, -1, 1, 0.75f, {3, 0.01, 0.1, 0.001}},
    {kInBoth, "kelvinScrubSlider", "kelvinNumberEdit", 13, 1800, 9400, 3200, {0, 10, 100, 1}},
    {kInBoth, "tintScrubSlider", "tintNumberEdit", 17, -100, 100, 42.5f, {2, 1, 10, 0.1}},
    {kInBoth, "contrastScrubSlider", "contrastNumberEdit", 41, -1, 1, 0.375f, kFine},
    {kInLegacy, "exposureScrubSlider", "exposureNumberEdit", 21, -7, 7, -1.5f, kFine},
    {kInVPP2, "exposureScrubSlider", "exposureNumberEdit", 301, -7, 7, 1.25f, kFine},

    {kInLegacy, "saturationScrubSlider", "saturationNumberEdit", 37, 0, 2, 0.5f, kCoarse},
    {kInLegacy, "redScrubSlider", "redNumberEdit", 25, 0, 2, 0.25f, kFine, kTypingIsCustom},
    {kInLegacy, "greenScrubSlider", "greenNumberEdit", 29, 0, 2, 0.75f, kFine, kTypingIsCustom},
    {kInLegacy, "blueScrubSlider", "blueNumberEdit", 33, 0, 2, 1.5f, kFine, kTypingIsCustom},
    {kInLegacy, "brightnessScrubSlider", "brightnessNumberEdit", 45, -10, 10, 2.5f, kFine},
    {kInLegacy, "highlightScrubSlider", "highlightNumberEdit", 49, 0, 1, 0.625f, kFine},
    {kInLegacy, "shadowSlider", "shadowNumberEdit", 129, -2, 2, -0.5f, kFine},
    {kInLegacy, "FLEXSlider", "FLEXNumberEdit", 133, -8, 8, -2, {1, 0.1, 0.5, 0.1}},

    {kInLegacy, "kLift_Red_Slider", "kLiftRedNumberEdit", 257, -1, 1, 0.125f, kLGG, kTypingIsCustom},
    {kInLegacy, "kLift_Green_Slider", "kLiftGreenNumberEdit", 269, -1, 1, 0.25f, kLGG, kTypingIsCustom},
    {kInLegacy, "kLift_Blue_Slider", "kLiftBlueNumberEdit", 281, -1, 1, -0.25f, kLGG, kTypingIsCustom},
    {kInLegacy, "kGamma_Red_Slider", "kGammaRedNumberEdit", 261, 0, 4, 1.5f, kLGG, kTypingIsCustom},
    {kInLegacy, "kGamma_Green_Slider", "kGammaGreenNumberEdit", 273, 0, 4, 2.5f, kLGG, kTypingIsCustom},
    {kInLegacy, "kGamma_Blue_Slider", "kGammaBlueNumberEdit", 285, 0, 4, 3, kLGG, kTypingIsCustom},
    {kInLegacy, "kGain_Red_Slider", "kGainRedNumberEdit", 265, 0, 2, 0.5f, kLGG, kTypingIsCustom},
    {kInLegacy, "kGain_Green_Slider", "kGainGreenNumberEdit", 277, 0, 2, 0.75f, kLGG, kTypingIsCustom},
    {kInLegacy, "kGain_Blue_Slider", "kGainBlueNumberEdit", 289, 0, 2, 1.25f, kLGG, kTypingIsCustom},

    {kInVPP2, "kSlopeRedSlider", "kSlopeRedNumberEdit", 309, 0, 2, 0.5f, kCDL},
    {kInVPP2, "kSlopeGreenSlider", "kSlopeGreenNumberEdit", 321, 0, 2, 0.75f, kCDL},
    {kInVPP2, "kSlopeBlueSlider", "kSlopeBlueNumberEdit", 333, 0, 2, 1.25f, kCDL},
    {kInVPP2, "kOffsetRedSlider", "kOffsetRedNumberEdit", 313, -1, 1, 0.125f, kCDL},
    {kInVPP2, "kOffsetGreenSlider", "kOffsetGreenNumberEdit", 325, -1, 1, 0.25f, kCDL},
    {kInVPP2, "kOffsetBlueSlider", "kOffsetBlueNumberEdit", 337, -1, 1, -0.125f, kCDL},
    {kInVPP2, "kPowerRedSlider", "kPowerRedNumberEdit", 317, 0, 2, 0.625f, kCDL, kReversed},
    {kInVPP2, "kPowerGreenSlider", "kPowerGreenNumberEdit", 329, 0, 2, 0.875f, kCDL, kReversed},
    {kInVPP2, "kPowerBlueSlider", "kPowerBlueNumberEdit", 341, 0, 2, 1.5f, kCDL, kReversed},
    {kInVPP2, "kCDLSaturationSlider", "kCDLSaturationNumberEdit", 305, 0, 2, 0.25f, kCDL},

    {kInBoth, "kShadows_X_Slider", "kShadowsXNumberEdit", 77, 0, 0.996, 0.125f, kCoarse, kTypingIsCustom},
    {kInBoth, "kShadows_Y_Slider", "kShadowsYNumberEdit", 81, 0, 1, 0.1875f, kCoarse, kTypingIsCustom},
    {kInBoth, "kDarks_X_Slider", "kDarksXNumberEdit", 85, 0.001, 0.997, 0.3125f, kCoarse, kTypingIsCustom},
    {kInBoth, "kDarks_Y_Slider", "kDarksYNumberEdit", 89, 0, 1, 0.375f, kCoarse, kTypingIsCustom},
    {kInBoth, "kMidtones_X_Slider", "kMidtonesXNumberEdit", 93, 0.002, 0.998, 0.4375f, kCoarse, kTypingIsCustom},
    {kInBoth, "kMidtones_Y_Slider", "kMidtonesYNumberEdit", 97, 0, 1, 0.5625f, kCoarse, kTypingIsCustom},
    {kInBoth, "kLights_X_Slider", "kLightsXNumberEdit", 101, 0.003, 0.999, 0.625f, kCoarse, kTypingIsCustom},
    {kInBoth, "kLights_Y_Slider", "kLightsYNumberEdit", 105, 0, 1, 0.6875f, kCoarse, kTypingIsCustom},
    {kInBoth, "kHighlights_X_Slider", "kHighlightsXNumberEdit", 109, 0.004, 1, 0.875f, kCoarse, kTypingIsCustom},
    {kInBoth, "kHighlights_Y_Slider", "kHighlightsYNumberEdit", 113, 0, 1, 0.8125f, kCoarse, kTypingIsCustom},
};

/// A slider that moves a group of settings.
struct GroupSlider
{
    Trees mTrees;
    std::string mSlider;
};

// All in one tree, so the legacy run gets an empty list. They have no byte of their own to check,
// and take part in the test of dragging.
const GroupSlider kGroupSliders[] = {
    {kInVPP2, "kSlopeGlobalSlider"},
    {kInVPP2, "kOffsetGlobalSlider"},
    {kInVPP2, "kPowerGlobalSlider"},
};

/// An item of a popup or, without one, a click on a checkbox.
struct Choice
{
    // With an empty item the control is a checkbox, and the change holds the state after one
    // click.
    Trees mTrees;
    std::string mControl, mItem;
    Change mChange;
    // False where the edit writes its bytes but must leave the picture as it was.
    bool mShowsInPreview = true;
};

// Each change must differ from the record that the fixture stores, or the edit would have nothing
// to write. A checkbox thus has the opposite of its stored state: the CDL is stored as enabled,
// and its row expects false.
const Choice kChoices[] = {
    {kInBoth, "kUseCameraOrientationCheckbox", "", Flag(506, false)},
    {kInBoth, "selectTrackPopup", "Smooth Motion", {507, 1}},
    {kInBoth, "debayerDetailPopup", "Medium", {117, 1}},
    {kInBoth, "ISOPopup", "3200", {53, 3200}},

    {kInLegacy, "colorVersionPopup", "Version 1", {9, 1}},
    {kInLegacy, "gammaCurvePopup", "VIREOlogFilm", {57, 9}},
    {kInLegacy, "colorspacePopup", "DCI-P3", {61, 16}},
    {kInLegacy, "kTEB", "", Flag(293, true)},
    {kInLegacy, "chromaDenoisePopup", "Strong", {125, 5}},
    {kInLegacy, "OLPFCompensationPopup", "High", {121, 3}},

    {kInVPP2, "kChromaNoiseReduction", "", Flag(293, true)},
    {kInVPP2, "kCdlEnableLabelText", "", Flag(373, false), false}, // The CDL is at its neutral values.
    {kInVPP2, "outputToneMapPopup", "None", {357, 3}},
    {kInVPP2, "highlightRolloffPopup", "Hard", {361, 1}},
    {kInVPP2, "outputColorspacePopup", "VireoWideGamutRGB", {61, 15}},
    {kInVPP2, "outputGammaCurvePopup", "Scene Log 10", {57, 18}},
};

class Controls : public DialogTest, public testing::WithParamInterface<Trees>
{
protected:
    /// A clip and a record on which every control is enabled and has an effect.
    Controls()
    {
        // The flip gives the checkbox for the camera's orientation something to change in the
        // picture.
        UseClip(StripClip(2, {{"flip_vertical", "1"}}));
        // The colour version selects the tree: 2 opens the legacy one and 3 the other.
        Store({{kColorVersion, GetParam() == kInLegacy ? 2 : 3}, {kHDRMode, 0}, Flag(kCDLEnabled, true)});
    }

    // Works for any table whose rows have mTrees. The rows are copied in the order of the table.
    template <class Row, std::size_t Count>
    static std::vector<Row> RowsOfTree(const Row (&inRows)[Count])
    {
        std::vector<Row> rows;
        std::ranges::copy_if(inRows, std::back_inserter(rows),
                             [](const Row& inRow) { return inRow.mTrees & GetParam(); });
        return rows;
    }

    /// The action makes these changes and no others, and the preview shows the frame that the host then gets.
    void ExpectEdit(const Script& inAction, const std::vector<Change>& inChanges, bool inShowsInPreview = true)
    {
        Screenshot picture;
        const std::string record = Edit([&](UIWindow& ioWindow) {
            // The count is taken inside the open dialog, so that the render at opening is not
            // charged to the action.
            const int renders = CountRenders();
            inAction(ioWindow);
            // One edit, one render: none would leave an old picture, and a second would be wasted
            // work.
            EXPECT_EQ(CountRenders(), renders + 1);
            picture = GrabPicture(ioWindow);
        });
        // The whole record is compared, so a stray write to another field fails as well.
        EXPECT_SAME_BYTES(record, With(mRecord, inChanges));
        EXPECT_EQ(picture, DeliverPicture(record));
        // Without this, a control that has no effect on the picture would pass the comparison
        // above unnoticed.
        EXPECT_EQ(picture != DeliverPicture(mRecord), inShowsInPreview);
    }

    static void ExpectShown(const UIWindow& inWindow, const Pair& inPair)
    {
        // Exact comparison holds because the values of the table have exact floats. The edit gives
        // its full value too: 0.1875 stays so in an edit that shows two decimals.
        EXPECT_EQ(inWindow[inPair.mSlider].Value(), inPair.GetPosition()) << inPair.mSlider;
        EXPECT_EQ(inWindow[inPair.mEdit].Value(), inPair.mValue) << inPair.mEdit;
    }
};

// Runs every test once per tree; a test is not run with both bits set.
INSTANTIATE_TEST_SUITE_P(, Controls, testing::Values(kInLegacy, kInVPP2),
                         [](const auto& inTest) { return inTest.param == kInLegacy ? "Legacy" : "VPP2"; });

TEST_P(Controls, ASliderWritesItsField)
{
    // Each pair gets a dialog of its own on the stored record, so that the changes of one don't
    // add to those of the next.
    for (const Pair& pair : RowsOfTree(kPairs))
    {
        SCOPED_TRACE(pair.mSlider);
        const auto slide = [&](UIWindow& ioWindow) {
            ioWindow[pair.mSlider].SlideTo(pair.GetPosition());
            ExpectShown(ioWindow, pair);
            EXPECT_EQ(ioWindow["presetPopup"].Text(), "Custom");
        };
        // The field gets the value and not the position: a power slider moved to 1.375 must store
        // 0.625.
        ExpectEdit(slide, {{pair.mByte, pair.mValue}, kCustom});
    }
}

TEST_P(Controls, ANumberEditWritesItsField)
{
    for (const Pair& pair : RowsOfTree(kPairs))
    {
        SCOPED_TRACE(pair.mEdit);
        const auto type = [&](UIWindow& ioWindow) {
            // The text has six decimals, more than any value of the table needs.
            ioWindow[pair.mEdit].Enter(std::to_string(pair.mValue));
            ExpectShown(ioWindow, pair);
        };
        // Typing in most edits keeps the preset, and its name is then written to the record on
        // leaving. The edits of the second kind write Custom instead.
        ExpectEdit(type, {{pair.mByte, pair.mValue}, pair.mKind == kTypingIsCustom ? kCustom : PresetName(u"As Shot")});
    }
}

TEST_P(Controls, ADragOrAStepByKeyTakesEffectBeforeTheUserIsDone)
{
    struct Held
    {
        std::string mControl;
        bool mIsSlider;
    };
    std::vector<Held> controls;
    for (const Pair& pair : RowsOfTree(kPairs))
        controls.insert(controls.end(), {{pair.mSlider, true}, {pair.mEdit, false}});
    // Group sliders have no number edit, so they add one entry each.
    for (const GroupSlider& group : RowsOfTree(kGroupSliders))
        controls.push_back({group.mSlider, true});

    for (const auto& [id, isSlider] : controls)
    {
        SCOPED_TRACE(id);
        Screenshot held;
        const std::string record = Edit([&](UIWindow& ioWindow) {
            const UIControl control = ioWindow[id];
            // A point at half the control's height, at a fraction of its width.
            const auto along = [&](double inFraction) {
                return PointT<double>{control.Rect().mWidth * inFraction, control.Rect().mHeight / 2.0};
            };
            const int renders = CountRenders();
            // The keys below go to the window, so the edit must have the focus to receive them.
            control.Focus();
            if (isSlider)
            {
                // The press already moves the slider, and the move does so again: two renders, as
                // many as the two key presses cause.
                control.PressAt(along(0.375));
                control.MoveTo(along(0.625));
            }
            else
            {
                const auto [minimum, maximum] = control.Range();
                // Steps towards the farther end, so that neither of the two is cut off: an edit
                // that stands at its minimum is stepped up.
                const Key towardsRoom = control.Value() < (minimum + maximum) / 2 ? Key::Up : Key::Down;
                ioWindow.PressKey(towardsRoom);
                ioWindow.PressKey(towardsRoom);
            }
            EXPECT_EQ(CountRenders(), renders + 2);
            // Taken while the button is down or the edit has the focus, before anything is
            // committed.
            held = GrabPicture(ioWindow);

            // Letting go, or leaving the edit, commits what is already shown and must not render
            // again.
            isSlider ? control.ReleaseAt(along(0.625)) : ioWindow.PressKey(Key::Tab);
            EXPECT_EQ(CountRenders(), renders + 2);
        });
        EXPECT_EQ(held, DeliverPicture(record));
        // Guards against a drag that does nothing, whose picture would match its record as well.
        EXPECT_NE(held, DeliverPicture(mRecord));
    }
}

TEST_P(Controls, APopupOrCheckboxWritesItsField)
{
    for (const Choice& choice : RowsOfTree(kChoices))
    {
        SCOPED_TRACE(choice.mControl);
        const auto choose = [&](UIWindow& ioWindow) {
            choice.mItem.empty() ? ioWindow[choice.mControl].Click() : ioWindow[choice.mControl].Choose(choice.mItem);
        };
        // Unlike typing, every choice turns the preset to Custom.
        ExpectEdit(choose, {choice.mChange, kCustom}, choice.mShowsInPreview);
    }
}

TEST_P(Controls, PairsHaveTheirRangesDecimalsAndSteps)
{
    const std::string record = Edit([](UIWindow& ioWindow) {
        for (const Pair& pair : RowsOfTree(kPairs))
        {
            SCOPED_TRACE(pair.mEdit);
            const UIControl slider = ioWindow[pair.mSlider], edit = ioWindow[pair.mEdit];
            // Bounds such as 0.996 have no exact float, hence the tolerance.
            EXPECT_NEAR(slider.Range().first, pair.mMinimum, 1e-6);
            EXPECT_NEAR(slider.Range().second, pair.mMaximum, 1e-6);
            EXPECT_EQ(edit.Range(), slider.Range());

            // Beyond every maximum of the table, the largest being 9400, so the edit must cut it
            // to its bound.
            edit.Enter("99999");
            EXPECT_NEAR(edit.Value(), pair.mMaximum, 1e-6);
            const std::size_t point = edit.Text().find('.');
            // Counts the characters behind the point: "1.00" has 4, its point is at 1, and 4 - 1 -
            // 1 gives 2. A text without a point has 0 decimals.
            EXPECT_EQ(point == std::string::npos ? 0 : edit.Text().size() - point - 1, pair.mSteps.mDecimals);

            // Starts from the maximum that was just entered, so there is room below for all three
            // steps.
            const auto stepDown = [&](Modifier inModifier) {
                const double before = edit.Value();
                ioWindow.PressKey(Key::Down, inModifier);
                return before - edit.Value();
            };
            EXPECT_NEAR(stepDown(Modifier::None), pair.mSteps.mPlain, 1e-5);
            EXPECT_NEAR(stepDown(Modifier::Shift), pair.mSteps.mShift, 1e-5);
            EXPECT_NEAR(stepDown(Modifier::Control), pair.mSteps.mControl, 1e-5);
            // Leaves the pair at its minimum for the check of the record below. The minimums of
            // the five x values rise from 0 to 0.004 in steps of 0.001, so a point can come down
            // to its own without pushing those on its left that are done.
            edit.Enter("-99999");
        }
    });
    // The dialog is accepted with all pairs at their lower bounds, and the fields must hold these
    // and not the -99999 that was typed.
    for (const Pair& pair : RowsOfTree(kPairs))
        EXPECT_NEAR(Peek<float>(record, pair.mByte), pair.mMinimum, 1e-6) << pair.mEdit;
}

TEST_P(Controls, ShowTheRecordAtOpeningAndAfterAPresetOrAReset)
{
    // A record in which every pair and choice of the tree has the value of its row, so that a
    // control that is not refreshed stands out.
    std::string look = mRecord;
    for (const Pair& pair : RowsOfTree(kPairs))
        Poke<float>(look, pair.mByte, pair.mValue);
    for (const Choice& choice : RowsOfTree(kChoices))
        look = With(look, {choice.mChange});

    // Used after each of the three ways by which a record reaches the controls.
    const auto expectLook = [&](UIWindow& ioWindow) {
        for (const Pair& pair : RowsOfTree(kPairs))
            ExpectShown(ioWindow, pair);
        for (const Choice& choice : RowsOfTree(kChoices))
        {
            const UIControl control = ioWindow[choice.mControl];
            EXPECT_TRUE(control.IsVisible()) << choice.mControl;
            // A checkbox is compared with the first byte of its change, a popup with the text of
            // its item.
            EXPECT_TRUE(choice.mItem.empty() ? control.Value() == choice.mChange.mBytes[0]
                                             : control.Text() == choice.mItem)
                << choice.mControl;
        }
        EXPECT_THAT(ioWindow.FindLayoutFaults(), IsEmpty());
        // The preview must follow the record too, not just the controls.
        EXPECT_EQ(GrabPicture(ioWindow), DeliverPicture(look));
    };

    // A copy, since the dialog writes its result into the record it is given, and the look is
    // still needed for comparison.
    std::string reopened = look;
    const auto saveAndAccept = [&](UIWindow& ioWindow) {
        expectLook(ioWindow);
        // The last part of this test resets to the sidecar that is saved here.
        ioWindow["saveVMD"].Click();
        ioWindow["okButton"].Click();
    };
    EXPECT_EQ(RunDialog(reopened, saveAndAccept), 0);
    // Opening and accepting without an edit must not alter a byte.
    EXPECT_SAME_BYTES(reopened, look);

    // From the other tree, in which nothing has been shown of this one yet.
    Store({{kColorVersion, GetParam() == kInLegacy ? 3 : 2}});
    WritePreset("Look", look);
    Inspect([&](UIWindow& ioWindow) {
        ioWindow["presetPopup"].Choose("Look");
        expectLook(ioWindow);
    });

    // The reset can't bring this flag back, so it is stored with the value that the look has.
    Store({Flag(kUseCameraOrientation, false)}); // No sidecar has it.
    Inspect([&](UIWindow& ioWindow) {
        ioWindow["reset"].Click();
        expectLook(ioWindow);
    });
}

} // namespace
} // namespace Testing
