// The window as a whole: its layouts, the ways of closing it, and what it remembers.

#include "DialogTest.h"

#include "velaui/Skins.h"

namespace Testing {
namespace {

using namespace Record;
using namespace std::string_literals;
using Window = DialogTest;

// In order from top to bottom, which ExpectStacked relies on. UIState goes by the same order for
// the bytes of its file and picks sections by index.
const std::vector<std::string> kLegacySections = {"kDecodingGroupSectionViewID", "kWhiteBalanceSectionViewID",
                                                  "kColorSettingsSectionViewID", "kCurveSettingsSectionViewID",
                                                  "kLiftSettingsSectionViewID",  "kGammaSettingsSectionViewID",
                                                  "kGainSettingsSectionViewID"};
// The other tree, also from top to bottom. It shares only the decoding section with the legacy
// one.
const std::vector<std::string> kVPP2Sections = {"kDemosaicGroupSectionViewID",     "kDecodingGroupSectionViewID",
                                                "kPrimarySectionViewID",           "k3DLUTGroupSectionViewID",
                                                "kColorDecisionListSectionViewID", "kCurvesAndContrastSectionViewID",
                                                "kOutputTransformSectionViewID"};

/// The dialog fixes the spacing of its sections once for the process.
class Skins : public DialogTest, public testing::WithParamInterface<int>
{
protected:
    // Set before a test opens its first dialog, as the layout depends on it.
    Skins() { velaui::skins::core::SkinManager::SetSkinVersion(GetParam()); }
    // The version belongs to the whole process, so it goes back to 7 for the tests that follow.
    ~Skins() override { velaui::skins::core::SkinManager::SetSkinVersion(7); }

    static void ExpectStacked(const UIWindow& inWindow, const std::vector<std::string>& inSections)
    {
        // Adds up where each section should begin. An open one takes its own height and a folded
        // one 18, plus a gap of 12 in skin 7 or 4 in skin 6. Behind a folded first section the
        // second is thus expected at 4 + 18 + 12 = 34, or at 26 in skin 6.
        int top = 4;
        for (const std::string& id : inSections)
        {
            const UIControl section = inWindow[id];
            EXPECT_EQ(section.Rect().mTop, top) << id;
            top += (section.Value() != 0 ? section.Rect().mHeight : 18) + (GetParam() == 7 ? 12 : 4);
        }
        EXPECT_THAT(inWindow.FindLayoutFaults(), IsEmpty());
    }
};

INSTANTIATE_TEST_SUITE_P(, Skins, testing::Values(6, 7), testing::PrintToStringParamName());

TEST_P(Skins, TheLayoutGoesByTheScreenAndHasNoFaults)
{
    // The large layout needs more than 1300 in width and more than 1000 in height. The second and
    // third screens each miss one limit by nothing, and the last passes both by one.
    const struct
    {
        int mWidth, mHeight;
        bool mLarge;
    } kScreens[] = {{1280, 1000, false}, {1300, 1200, false}, {1920, 1000, false}, {1301, 1001, true}};

    for (const auto& screen : kScreens)
    {
        SCOPED_TRACE(screen.mWidth);
        mDriver.SetScreenSize(screen.mWidth, screen.mHeight);
        Inspect([&](UIWindow& ioWindow) {
            EXPECT_EQ(ioWindow.Title(), "Vireo VRW Source Settings");
            EXPECT_LE(ioWindow.Rect().mWidth, screen.mWidth);
            EXPECT_LE(ioWindow.Rect().mHeight, screen.mHeight);
            EXPECT_EQ(ioWindow.FocusedID(), "scrubSlider");
            EXPECT_EQ(ioWindow["preview"].Rect().mWidth, screen.mLarge ? 840 : 600);
            // The large layout does without these buttons, which is why UIState expects their
            // saved choice to be ignored there.
            EXPECT_EQ(ioWindow["histogramRadioGroup"].IsVisible(), !screen.mLarge);
            EXPECT_EQ(ioWindow["tintNumberEdit"].Rect().mHeight, GetParam() == 7 ? 24 : 16);
            ExpectStacked(ioWindow, kVPP2Sections);
            // Changes the tree in the open window, so the new sections must stack without a fresh
            // start.
            ioWindow["vppVersionPopup"].Choose("Legacy");
            ExpectStacked(ioWindow, kLegacySections);
        });
    }

    RunWhiteBalanceDialog(MakeBlock(), [](UIWindow& ioWindow) {
        EXPECT_EQ(ioWindow.Title(), "Choose Auto White Balance Point");
        EXPECT_FALSE(ioWindow.Has("presetPopup"));
        EXPECT_THAT(ioWindow.FindLayoutFaults(), IsEmpty());
    });
}

TEST_P(Skins, SectionsCloseUpBehindAFoldedOneAndTheLastCanBeReached)
{
    // A preset of the legacy version, which makes the dialog change trees when it is chosen below.
    WritePreset("Old", With(mRecord, {kLegacy}));
    Inspect([](UIWindow& ioWindow) {
        // The first click folds the section and hides its controls, the second brings them back;
        // the sections below must follow both times.
        for (int click = 0; click < 2; ++click)
        {
            ioWindow["kPrimarySectionViewID"].Click();
            EXPECT_EQ(ioWindow["primaryColorspacePopup"].IsVisible(), click == 1);
            ExpectStacked(ioWindow, kVPP2Sections);
        }
        // Focus on a control in the last section has to scroll the whole section into view.
        ioWindow["outputGammaCurvePopup"].Focus();
        EXPECT_TRUE(ioWindow["kOutputTransformSectionViewID"].IsWhollyInSight());

        ioWindow["presetPopup"].Choose("Old");
        ExpectStacked(ioWindow, kLegacySections);
        ioWindow["kGain_Blue_Slider"].Focus();
        EXPECT_TRUE(ioWindow["kGainSettingsSectionViewID"].IsWhollyInSight());
    });
}

TEST_F(Window, OnlyAcceptingChangesTheRecordAndSendsTheUsageEvent)
{
    const struct
    {
        const char* mName;
        Script mClose;
        bool mAccepts;
    } kWays[] = {
        {"OK", [](UIWindow& ioWindow) { ioWindow["okButton"].Click(); }, true},
        {"Return", [](UIWindow& ioWindow) { ioWindow.PressKey(Key::Return); }, true},
        {"Cancel", [](UIWindow& ioWindow) { ioWindow["cancelButton"].Click(); }, false},
        {"Escape", [](UIWindow& ioWindow) { ioWindow.PressKey(Key::Escape); }, false},
        {"close box", [](UIWindow& ioWindow) { ioWindow.ClickCloseBox(); }, false},
    };

    Store({{kColorSpace, 5}}); // Which the dialog changes as it opens.
    for (const auto& way : kWays)
    {
        SCOPED_TRACE(way.mName);
        // The log keeps the events of earlier rounds, so only the difference counts.
        const int events = mLog.Count("ASSETMGMT");
        // Each way of closing gets its own copy, so an accepted edit does not reach the next
        // round.
        std::string record = mRecord;
        const auto editAndClose = [&](UIWindow& ioWindow) {
            ioWindow["tintNumberEdit"].Enter("12");
            way.mClose(ioWindow);
            // The script has to have closed the window itself by now.
            EXPECT_FALSE(ioWindow.IsOpen());
        };
        EXPECT_EQ(RunDialog(record, editAndClose), way.mAccepts ? 0 : 300);
        // Dismissal must give back every byte, even the colour space of 5 that the dialog has
        // replaced by 1 for itself. Acceptance keeps that replacement along with the tint.
        EXPECT_SAME_BYTES(record, way.mAccepts ? With(mRecord, {{kColorSpace, 1}, {kTint, 12.f}}) : mRecord);
        EXPECT_EQ(mLog.Count("ASSETMGMT") - events, way.mAccepts ? 1 : 0);
    }
}

TEST_F(Window, OKTakesANumberThatIsStillBeingTyped)
{
    // The number is typed but not entered, so OK has to commit the field before it reads the
    // settings.
    EXPECT_SAME_BYTES(Edit([](UIWindow& ioWindow) { ioWindow["tintNumberEdit"].Type("12"); }),
                      With(mRecord, {{kTint, 12.f}}));
}

TEST_F(Window, TheUsageEventDescribesTheAcceptedSettings)
{
    // The two exposures differ so that the event shows which one it took: the adjustment for VPP2,
    // the plain one for the older versions.
    Store({{kExposure, -2.f}, {kExposureAdjust, 0.1f}, {kKelvin, 3200.f}});
    const auto countEvents = [&](const std::string& inSpace, const std::string& inExposure,
                                 const std::string& inVersion) {
        Edit([](UIWindow& ioWindow) { ioWindow["tintNumberEdit"].Enter("7.5"); });
        // The whole text is matched, so the order and the format of the properties count as well.
        return mLog.Count("ASSETMGMT/Properties/modify/source-settings; vela.video_codec_four_cc=VRWC; "
                          "content.extension=.vrw; vela.colorspace_name=" +
                          inSpace + "; vela.exposure=" + inExposure +
                          "; vela.white_balance=<none>; vela.tint=7.5; vela.color_version=" + inVersion +
                          "; vela.color_temperature=3200; vela.ui_path_to_access=click:source-settings-dialog");
    };

    // The float nearest to 0.1, written with eleven significant digits.
    EXPECT_EQ(countEvents("Rec.709 / BT.1886", "0.10000000149", "ColorVersion3 - VPP2"), 1);
    // A colour space without a name is reported as unknown. The exposures and the temperature stay
    // as stored above.
    Store({{kColorSpace, 12}});
    // Version 0 has no name either, but its event is still sent, with that property empty.
    for (const auto& [version, name] : {std::pair(1, "ColorVersion1 - Legacy"), {2, "ColorVersion2 - Legacy"}, {0, ""}})
    {
        Store({{kColorVersion, version}});
        EXPECT_EQ(countEvents("<unknown>", "-2", name), 1) << version;
    }
}

class UIState : public DialogTest
{
protected:
    /// In the form of the file.
    static std::string Describe(const UIWindow& inWindow)
    {
        // Ten bytes: a leading 1, one for each of the seven legacy sections, and one for each
        // radio group. The legacy sections are looked up even while the other tree is shown.
        std::string state = "\1";
        for (const std::string& id : kLegacySections)
            state += static_cast<char>(inWindow[id].Value());
        for (const char* id : {"kCurveEditorRadioGroupID", "histogramRadioGroup"})
            state += static_cast<char>(inWindow[id].Value());
        return state;
    }

    const std::string mPath = mFolder / "data/kestrel/KestrelUIState";
    // Sections 0, 3 and 6 folded, Green as 2 and Blue as 3. The suffix keeps the zero bytes, at
    // the first of which a plain literal would end.
    const std::string mState = "\1\0\1\1\0\1\1\0\2\3"s;
};

TEST_F(UIState, IsSavedByOKAndCancelAndComesBackInBothTrees)
{
    Store({kLegacy});
    for (const char* button : {"okButton", "cancelButton"})
    {
        // Without the file the dialog opens with its defaults, so the clicks below fold the
        // sections, and each button has to write the file itself.
        std::filesystem::remove(mPath);
        RunDialog(mRecord, [&](UIWindow& ioWindow) {
            for (const int section : {0, 3, 6})
                ioWindow[kLegacySections[section]].Click();
            ioWindow["kCurveEditorRadioGroupID"].Choose("Green");
            ioWindow["histogramRadioGroup"].Choose("Blue");
            ioWindow[button].Click();
        });
        EXPECT_EQ(ReadFile(mPath), mState) << button;
    }

    Store({{kColorVersion, 3}});
    Inspect([&](UIWindow& ioWindow) {
        EXPECT_EQ(Describe(ioWindow), mState);
        // The choice made with the legacy radio buttons shows up in the popup of the other tree.
        EXPECT_EQ(ioWindow["kColorChannelPopupID"].Text(), "Green");
        ioWindow["vppVersionPopup"].Choose("Legacy");
        EXPECT_FALSE(ioWindow["debayerDetailPopup"].IsVisible());
        EXPECT_THAT(ioWindow.FindLayoutFaults(), IsEmpty());
    });
}

TEST_F(UIState, WhatDoesNotFitIsIgnored)
{
    // All sections open and both radio groups at their first choice.
    const std::string defaults = "\1\1\1\1\1\1\1\1\0\0"s;
    // One byte too few, one too many, and the right ten but with a leading 7 and values that the
    // controls do not have.
    for (const std::string& file : {mState.substr(1), mState + '\0', "\7\2\3\4\5\6\7\xFF\4\xFF"s})
    {
        WriteFile(mPath, file);
        Inspect([&](UIWindow& ioWindow) { EXPECT_EQ(Describe(ioWindow), defaults); });
    }

    WriteFile(mPath, mState);
    // Above both limits, so the large layout is used and the saved 3 for the histogram must not be
    // applied.
    mDriver.SetScreenSize(1680, 1050);
    Inspect([](UIWindow& ioWindow) { EXPECT_EQ(ioWindow["histogramRadioGroup"].Value(), 0); });
}

TEST_F(UIState, OutlastsTheWhiteBalanceDialogAndAFailedWrite)
{
    WriteFile(mPath, mState);
    RunWhiteBalanceDialog(MakeBlock(), [](UIWindow& ioWindow) { ioWindow["okButton"].Click(); });
    EXPECT_EQ(ReadFile(mPath), mState);

    // The old file must survive whole, and the failure must not keep OK from accepting the record.
    mFaults.Fail("file.write");
    const std::string record = Edit([](UIWindow& ioWindow) {
        ioWindow["histogramRadioGroup"].Choose("Red");
        ioWindow["tintNumberEdit"].Enter("12");
    });
    EXPECT_EQ(ReadFile(mPath), mState);
    EXPECT_EQ(Peek<float>(record, kTint), 12);
}

} // namespace
} // namespace Testing
