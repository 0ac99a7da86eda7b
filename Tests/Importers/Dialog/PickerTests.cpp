/*
 * Tests the white point picker in both dialogs: arming it, clicking a patch that is neutral under
 * another light, and the kelvin and tint that result. PickPatch is the common path: it finds the
 * patch, sees that it has a colour cast, arms the button, clicks, and sees the cast gone.
 * WithPickedBalance then builds the expected record from the picked balance. The remaining tests
 * cover the cursor, the picture's edges and the ways to disarm the picker without changing the
 * record.
 */
#include "DialogTest.h"

namespace Testing {
namespace {

using namespace Record;

class Picker : public DialogTest
{
protected:
    // Replaces the strip that the base class opened: this picture, 256 x 128, fills the view's
    // width and half of that in height.
    Picker() { UseClip(MakeRecipe()); }

    static VireoSDK::ClipRecipe MakeRecipe(std::map<std::string, std::string> inMetadata = {})
    {
        return {.mWidth = 256, .mHeight = 128, .mFrames = 1, .mMetadata = std::move(inMetadata)};
    }

    /// Where the view shows the patch that is neutral under another light. The picture is twice as wide as high.
    static PointT<double> FindPatch(const UIWindow& inWindow, bool inFlipped = false)
    {
        const RectT<int> view = inWindow["preview"].Rect();
        const VireoSDK::ScenePoint patch = VireoSDK::GetNeutralPatchCenter();
        // The picture is centred, so the distance is measured from the middle. In a view of 600 x
        // 390, a patch at 0.7 of the height lies 0.2 * 600 / 2 = 60 below it, at 195 + 60 = 255,
        // or at 135 when flipped.
        const double belowMiddle = (patch.mY - 0.5) * view.mWidth / 2;
        return {double{patch.mX} * view.mWidth, view.mHeight / 2.0 + (inFlipped ? -belowMiddle : belowMiddle)};
    }

    /// How far apart the strongest and the weakest channel are.
    static int MeasureCast(const UIWindow& inWindow, PointT<double> inPoint)
    {
        const std::uint32_t pixel = inWindow["preview"].Grab().At(int(inPoint.mX), int(inPoint.mY));
        const auto [weakest, strongest] =
            std::minmax({GetChannel(pixel, 0), GetChannel(pixel, 1), GetChannel(pixel, 2)});
        return strongest - weakest;
    }

    static void PickPatch(const UIWindow& inWindow, bool inFlipped = false)
    {
        const PointT<double> patch = FindPatch(inWindow, inFlipped);
        // The cast must be plain before the click, or the small one afterwards would prove
        // nothing.
        EXPECT_GT(MeasureCast(inWindow, patch), 15);
        inWindow["setWhitePointButton"].Click();
        inWindow["preview"].ClickAt(patch);
        EXPECT_LE(MeasureCast(inWindow, patch), 3);
        // One pick disarms the button.
        EXPECT_EQ(inWindow["setWhitePointButton"].Value(), 0);
    }

    /// mRecord with the other's white balance, which must be that of the patch's light.
    std::string WithPickedBalance(const std::string& inRecord) const
    {
        EXPECT_NEAR(Peek<float>(inRecord, kKelvin), 4300, 100);
        // The exact balance is not known beforehand, so it is taken from the result once the
        // kelvin value has been found plausible. A comparison with this record then shows that
        // nothing else has changed.
        return With(mRecord, {{kKelvin, Peek<float>(inRecord, kKelvin)}, {kTint, Peek<float>(inRecord, kTint)}});
    }
};

TEST_F(Picker, OneClickMakesThePatchNeutralInEitherTree)
{
    for (const int version : {3, 2})
    {
        Store({{kColorVersion, version}, {kISO, 640}});
        // Filled within the script, since the controls can be read only while the window is open.
        std::array<double, 2> shown{};
        const std::string record = Edit([&](UIWindow& ioWindow) {
            PickPatch(ioWindow);
            shown = {ioWindow["kelvinScrubSlider"].Value(), ioWindow["tintNumberEdit"].Value()};
        });
        EXPECT_SAME_BYTES(record, With(WithPickedBalance(record), {kCustom}));
        EXPECT_THAT(shown, ElementsAre(Peek<float>(record, kKelvin), Peek<float>(record, kTint)));
    }
}

TEST_F(Picker, SamplesWhatIsClickedInAFlippedPreview)
{
    UseClip(MakeRecipe({{"flip_vertical", "1"}}));
    // The clip asks for a flip, and the flag decides whether it is followed. A click that ignored
    // the flip would sample the mirrored place and leave the patch with its cast.
    for (const bool flipped : {true, false})
    {
        Store({Flag(kUseCameraOrientation, flipped)});
        Inspect([&](UIWindow& ioWindow) { PickPatch(ioWindow, flipped); });
    }
}

TEST_F(Picker, TheWhiteBalanceDialogChangesOnlyTheBalanceAndOnlyOnOK)
{
    const auto pickAndClick = [&](const std::string& inButton) {
        return RunWhiteBalanceDialog(MakeBlock(), [&](UIWindow& ioWindow) {
            // Escape must disarm the picker and leave the window open, as PickPatch goes on in it.
            ioWindow["setWhitePointButton"].Click();
            ioWindow.PressKey(Key::Escape);
            PickPatch(ioWindow);
            ioWindow[inButton].Click();
        });
    };
    const std::string record = pickAndClick("okButton");
    // Unlike the settings dialog, this one leaves the preset name as it was.
    EXPECT_SAME_BYTES(record, WithPickedBalance(record));
    EXPECT_SAME_BYTES(pickAndClick("cancelButton"), mRecord);
}

TEST_F(Picker, ShowsThatItIsArmedAndWhereItCanPick)
{
    Inspect([](UIWindow& ioWindow) {
        const UIControl button = ioWindow["setWhitePointButton"], view = ioWindow["preview"];
        view.MoveTo({300, 195});
        EXPECT_FALSE(ioWindow.ShowsSamplerCursor());

        const Screenshot off = button.Grab();
        button.Click();
        EXPECT_NE(button.Grab(), off);
        // The picture is 300 high in a view of 390, so it covers rows 45 to 344, and the values
        // test both sides of each edge. The last one leaves the pointer on the picture.
        for (const double y : {44, 45, 344, 345, 195})
        {
            view.MoveTo({300, y});
            EXPECT_EQ(ioWindow.ShowsSamplerCursor(), y >= 45 && y < 345) << y;
        }
    });
    // The dialog before was closed while armed and with the pointer on the picture. A new one must
    // not start in that state.
    Inspect([](UIWindow& ioWindow) { EXPECT_FALSE(ioWindow.ShowsSamplerCursor()); });
}

TEST_F(Picker, IsDisarmedWithoutPicking)
{
    const auto pressOverPicture = [](Key inKey) {
        // The key is captured by value, because the script runs after this function has returned.
        return [inKey](UIWindow& ioWindow) {
            ioWindow["preview"].MoveTo({300, 195});
            ioWindow.PressKey(inKey);
        };
    };
    const std::pair<const char*, Script> kWays[] = {
        {"its button", [](UIWindow& ioWindow) { ioWindow["setWhitePointButton"].Click(); }},
        {"Escape at once", [](UIWindow& ioWindow) { ioWindow.PressKey(Key::Escape); }},
        {"Escape over the picture", pressOverPicture(Key::Escape)},
        {"Space over the picture", pressOverPicture(Key::Space)},
        {"a click beside the picture",
         [](UIWindow& ioWindow) {
             // Row 20 lies above the picture, which begins at row 45.
             ioWindow["preview"].ClickAt({300, 20});
         }},
        {"a click on a burnt-out place",
         [](UIWindow& ioWindow) {
             ioWindow["preview"].ClickAt({550, 290});
         }},
        {"a switch of trees",
         [](UIWindow& ioWindow) {
             // "Old" is stored with the other colour version. "As Shot" then restores the
             // settings, so that the record can still be compared with mRecord.
             ioWindow["presetPopup"].Choose("Old");
             ioWindow["presetPopup"].Choose("As Shot");
         }},
    };

    WritePreset("Old", With(mRecord, {kLegacy}));
    for (const auto& way : kWays)
    {
        SCOPED_TRACE(way.first);
        const std::string record = Edit([&](UIWindow& ioWindow) {
            ioWindow["setWhitePointButton"].Click();
            way.second(ioWindow);
            EXPECT_EQ(ioWindow["setWhitePointButton"].Value(), 0);
            EXPECT_FALSE(ioWindow.ShowsSamplerCursor());
            // A click on the patch itself: if the picker were still armed, the balance would
            // change and the comparison below would fail.
            ioWindow["preview"].ClickAt(FindPatch(ioWindow));
        });
        EXPECT_SAME_BYTES(record, mRecord);
    }
}

} // namespace
} // namespace Testing
