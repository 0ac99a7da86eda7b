/*
 * Operates the controls of a real dialog as a user would and compares that with changes made by
 * the program. Tests act through the window's controls and read values back from the dialog's
 * nodes, which shows that both sides agree. Listen names the controls whose notifications are
 * recorded, and TakeChanges returns the record and empties it. A few tests need no window and use
 * a control on its own.
 */
#include "UITest.h"

#include "KestrelResources.h"

#include <cmath>

namespace Testing {
namespace {

using namespace velaui::controls;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Controls = UITest;

TEST_F(Controls, OnlyTheUserCausesNotifications)
{
    Show([&](UIWindow& ioWindow) {
        Listen(
            {"tintScrubSlider", "tintNumberEdit", "debayerDetailPopup", "kCdlEnableLabelText", "histogramRadioGroup"});
        // These values are the ones the user asks for again further down: 5, "Medium" and "Green".
        // Those repeated choices must therefore count as no change.
        mDialog->Get<UI_Slider>("tintScrubSlider").SetValue(5);
        mDialog->Get<UI_HotTextNumber>("tintNumberEdit").SetValue(5);
        mDialog->Get<UI_Popup>("debayerDetailPopup").SetValue(1);
        mDialog->Get<UI_Checkbox>("kCdlEnableLabelText").SetValue(true);
        mDialog->Get<UI_RadioGroup>("histogramRadioGroup").SetIndex(2);

        // Nor does a user who changes nothing.
        ioWindow["tintScrubSlider"].SlideTo(5);
        ioWindow["tintNumberEdit"].Click();
        ioWindow["debayerDetailPopup"].Choose("Medium");
        ioWindow["histogramRadioGroup"].Choose("Green");
        EXPECT_THAT(TakeChanges(), IsEmpty());

        ioWindow["tintScrubSlider"].SlideTo(-12.34);
        ioWindow["tintNumberEdit"].Enter("7");
        ioWindow["debayerDetailPopup"].Choose("High");
        // The program had ticked this box, so the click clears it.
        ioWindow["kCdlEnableLabelText"].Click();
        ioWindow["histogramRadioGroup"].Choose("Blue");
        EXPECT_THAT(TakeChanges(), ElementsAre("tintScrubSlider", "tintNumberEdit", "debayerDetailPopup",
                                               "kCdlEnableLabelText", "histogramRadioGroup"));
        EXPECT_EQ(mDialog->Get<UI_Slider>("tintScrubSlider").GetValue(), -12.34);
        EXPECT_EQ(mDialog->Get<UI_HotTextNumber>("tintNumberEdit").GetValue(), 7);
        EXPECT_EQ(mDialog->Get<UI_Popup>("debayerDetailPopup").GetValue(), 2);
        EXPECT_FALSE(mDialog->Get<UI_Checkbox>("kCdlEnableLabelText").GetValue());
        EXPECT_EQ(mDialog->Get<UI_RadioGroup>("histogramRadioGroup").GetIndex(), 3);
    });
}

TEST_F(Controls, SliderKeepsAnExactValueWithinItsRange)
{
    UI_Slider slider;
    slider.SetValueRange(-1, 3);
    // Besides clamping 7 to 3, the cases cover NaN, which an ordinary clamp lets through because
    // comparisons with it are false; here it becomes the minimum. One third must come back bit for
    // bit.
    for (const auto& [given, kept] : {std::pair{1.0 / 3, 1.0 / 3}, {7, 3}, {-HUGE_VAL, -1}, {NAN, -1}, {2, 2}})
    {
        slider.SetValue(given);
        EXPECT_EQ(slider.GetValue(), kept);
    }
    slider.SetValueRange(0, -1); // A clip without frames.
    // With the end below the start, the minimum wins: the 2 kept by the loop becomes 0.
    EXPECT_EQ(slider.GetValue(), 0);
}

TEST_F(Controls, SliderJumpsToAClickAndFollowsKeys)
{
    Show([&](UIWindow& ioWindow) {
        auto& node = mDialog->Get<UI_Slider>("scrubSlider");
        node.SetValueRange(0, 20);
        node.SetLineSize(1);
        // Whole values also absorb the few pixels by which the click may miss the exact middle of
        // the track.
        node.SetSnapToIntegralValues(true);

        ioWindow["scrubSlider"].ClickAt({310, 7});
        EXPECT_EQ(node.GetValue(), 10);
        // Each key starts from the value the last one left: 10, 11, 20, 19, 0, 20. PressKey names
        // no control, so the keys depend on the focus that the click gave the slider.
        for (const auto& [key, value] :
             {std::pair{Key::Right, 11}, {Key::PageUp, 20}, {Key::Left, 19}, {Key::Home, 0}, {Key::End, 20}})
        {
            ioWindow.PressKey(key);
            EXPECT_EQ(node.GetValue(), value);
        }
    });
}

TEST_F(Controls, NumberEditShowsRoundedWhatItKeepsExactly)
{
    Show([&](UIWindow& ioWindow) {
        auto& node = mDialog->Get<UI_HotTextNumber>("tintNumberEdit");
        // A tiny negative number must show as "0.00", without a minus sign.
        for (const auto& [value, text] : {std::pair{1.2381, "1.24"}, {-0.001, "0.00"}, {250, "250.00"}})
        {
            node.SetValue(value);
            EXPECT_EQ(ioWindow["tintNumberEdit"].Text(), text);
            ioWindow["tintNumberEdit"].Focus();
            // Passing through the field without typing must not read the rounded text back, or
            // 1.2381 would become 1.24.
            ioWindow.PressKey(Key::Tab);
            EXPECT_EQ(node.GetValue(), value);
        }
    });
}

TEST_F(Controls, NumberEditTakesEntriesAndSteps)
{
    Show([&](UIWindow& ioWindow) {
        const UIControl edit = ioWindow["tintNumberEdit"];
        // The first two entries are clamped to the range of -100 to 100, and a comma is taken as
        // the decimal point. The last three are not numbers and must leave the 0.125 of the third
        // case, so the order matters.
        for (const auto& [typed, value] :
             {std::pair{"1e9", 100.0}, {"-500", -100}, {" 0,125", 0.125}, {"warm", 0.125}, {"nan", 0.125}, {"", 0.125}})
        {
            edit.Enter(typed);
            EXPECT_EQ(edit.Value(), value) << typed;
        }
        // 0.125 lies exactly halfway and is rounded up; printf would round it to the even digit
        // and show 0.12.
        EXPECT_EQ(edit.Text(), "0.13");

        // The steps start from the typed text, not from the 0.125 kept so far: 2 + 1 + 10 - 0.1 =
        // 12.9.
        edit.Type("2");
        ioWindow.PressKey(Key::Up);
        ioWindow.PressKey(Key::Up, Modifier::Shift);
        ioWindow.PressKey(Key::Down, Modifier::Control);
        EXPECT_EQ(edit.Value(), 12.9);

        edit.Type("50");
        // The field uses up this Escape to drop the typed 50, so the dialog does not close.
        ioWindow.PressKey(Key::Escape);
        EXPECT_EQ(edit.Text(), "12.90");
        EXPECT_TRUE(ioWindow.IsOpen());
    });
}

TEST_F(Controls, ATypedNumberIsCommittedBeforeWhatTheUserDoesNext)
{
    Show([&](UIWindow& ioWindow) {
        Listen({"tintNumberEdit", "okButton"});
        ioWindow["tintNumberEdit"].Type("1");
        ioWindow.PressKey(Key::Tab);
        ioWindow["tintNumberEdit"].Type("2");
        // Clicking elsewhere has to commit the number just as Tab does, which makes two
        // notifications.
        ioWindow["kCurveEditorSubViewID"].ClickAt({5, 5});
        EXPECT_THAT(TakeChanges(), SizeIs(2));

        ioWindow["tintNumberEdit"].Type("3");
        ioWindow["okButton"].Click();
        // The number comes first, so whatever handles the button already finds 3 in the field.
        EXPECT_THAT(TakeChanges(), ElementsAre("tintNumberEdit", "okButton"));
    });
    EXPECT_EQ(mDialog->Get<UI_HotTextNumber>("tintNumberEdit").GetValue(), 3);
}

TEST_F(Controls, SlidersAndNumberEditsReportEachChangeAndCommitOnlyWhatTheUserHasFinished)
{
    Show([&](UIWindow& ioWindow) {
        std::vector<std::string> heard;
        for (const char* id : {"tintScrubSlider", "tintNumberEdit"})
        {
            auto& control = mDialog->Get<UI_InteractiveControlView>(id);
            // "step" marks a change while the user is still at work, "done" a finished one. The id
            // is captured by value because the loop variable is gone when the handlers run.
            control.NotifyWhenChangedInteractively([&, id](auto&) { heard.push_back(std::string("step ") + id); });
            control.NotifyWhenChanged([&, id](auto&) { heard.push_back(std::string("done ") + id); });
        }

        const UIControl slider = ioWindow["tintScrubSlider"], edit = ioWindow["tintNumberEdit"];
        // Turns a fraction of the slider's width into a point halfway up the control.
        const auto along = [&](double inFraction) {
            return PointT<double>{slider.Rect().mWidth * inFraction, slider.Rect().mHeight / 2.0};
        };
        const std::string step = "step tintScrubSlider", done = "done tintScrubSlider";
        const std::string typed = "step tintNumberEdit", committed = "done tintNumberEdit";
        // The rows form one long session: focus, value and uncommitted text carry over from one to
        // the next, so they cannot be reordered or run alone. A click on the handle is silent
        // because the slider already stands at 0.75. A key commits the slider at once, but the
        // number edit waits for Tab or Return.
        const struct
        {
            const char* mGesture;
            std::function<void()> mAct;
            std::vector<std::string> mHeard;
        } kGestures[] = {
            {"press on the track", [&] { slider.Focus(), slider.PressAt(along(0.375)); }, {step}},
            {"drag", [&] { slider.MoveTo(along(0.625)); }, {step}},
            {"drag on", [&] { slider.MoveTo(along(0.75)); }, {step}},
            {"let go", [&] { slider.ReleaseAt(along(0.75)); }, {done}},
            {"press and let go on the handle", [&] { slider.ClickAt(along(0.75)); }, {}},
            {"step the slider by key", [&] { ioWindow.PressKey(Key::Right); }, {step, done}},
            {"step the number edit by key", [&] { edit.Focus(), ioWindow.PressKey(Key::Up); }, {typed}},
            {"step on", [&] { ioWindow.PressKey(Key::Up, Modifier::Shift); }, {typed}},
            {"leave the number edit", [&] { ioWindow.PressKey(Key::Tab); }, {committed}},
            {"step and type", [&] { edit.Focus(), ioWindow.PressKey(Key::Down), edit.Type("5"); }, {typed}},
            {"commit both by Return", [&] { ioWindow.PressKey(Key::Return); }, {typed, committed}},
            {"type and step", [&] { edit.Type("7"), ioWindow.PressKey(Key::Down); }, {typed, typed}},
            {"leave it again", [&] { ioWindow.PressKey(Key::Tab); }, {committed}},
        };
        // Typed text is not reported until something takes it up. "Step and type" gives one step,
        // and Return then reports the 5 and commits it. "Type and step" gives two: one for the
        // typed 7, one for the key.
        for (const auto& gesture : kGestures)
        {
            gesture.mAct();
            // The exchange empties the list, so each gesture is compared with its own
            // notifications.
            EXPECT_EQ(std::exchange(heard, {}), gesture.mHeard) << gesture.mGesture;
        }
    });
}

TEST_F(Controls, PopupSelectionStaysWithItsItem)
{
    UI_Popup popup;
    for (const char16_t* item : {u"a", u"b", u"c"})
        popup.AddItem(item);
    EXPECT_EQ(popup.GetValue(), UI_Popup::kNoSelection);

    // One past the end, a negative index, and one that would become 0, a valid item, if it were
    // cut to 32 bits.
    for (const UI_Popup::Index outside : {3L, -2L, 1L << 32})
    {
        // Selects an item first, so the check proves that an outside index clears the selection.
        popup.SetValue(0);
        popup.SetValue(outside);
        EXPECT_EQ(popup.GetValue(), UI_Popup::kNoSelection);
        EXPECT_EQ(popup.GetItemText(outside), u"");
        EXPECT_FALSE(popup.RemoveItem(outside));
    }

    // The selection follows "c": removing item 0 moves it from index 2 to 1, and removing item 1
    // then takes "c" itself away.
    popup.SetValue(2);
    EXPECT_TRUE(popup.RemoveItem(0));
    EXPECT_EQ(popup.GetItemText(popup.GetValue()), u"c");
    EXPECT_TRUE(popup.RemoveItem(1));
    EXPECT_EQ(popup.GetValue(), UI_Popup::kNoSelection);
}

TEST_F(Controls, WhatIsDisabledCannotBeChanged)
{
    Show([&](UIWindow& ioWindow) {
        Listen({"debayerDetailPopup", "tintScrubSlider", "tintNumberEdit"});
        // Three ways to disable are covered: a single item, the control through its own setter,
        // and the node beneath it.
        mDialog->Get<UI_Popup>("debayerDetailPopup").DisableItem(2, true);
        mDialog->Get<UI_Slider>("tintScrubSlider").SetDisabled(true);
        mDialog->Get("tintNumberEdit").UI_SetEnabled(false);

        ioWindow["debayerDetailPopup"].Choose(2);
        ioWindow["tintScrubSlider"].SlideTo(9);
        ioWindow["tintNumberEdit"].Enter("9");
        EXPECT_THAT(TakeChanges(), IsEmpty());
        EXPECT_TRUE(ioWindow.IsOpen());
    });
}

TEST_F(Controls, TheWheelScrollsInsteadOfChangingAGrade)
{
    Show([&](UIWindow& ioWindow) {
        for (const char* id : {"tintScrubSlider", "tintNumberEdit", "debayerDetailPopup"})
        {
            Listen({id});
            ioWindow[id].Wheel(-20);
            // Being pushed out of sight proves that the wheel turn reached the dialog and was not
            // simply lost.
            EXPECT_FALSE(ioWindow[id].IsWhollyInSight()) << id;
        }
        EXPECT_THAT(TakeChanges(), IsEmpty());
    });
}

TEST_F(Controls, PictureButtonTogglesAndShowsThePictureOfItsState)
{
    Show([&](UIWindow& ioWindow) {
        auto& node = mDialog->Get<UI_PictureButton>("setWhitePointButton");
        const UIControl button = ioWindow["setWhitePointButton"];
        button.Click();
        // The button springs back on release, so a click leaves no lasting state until that is
        // switched off below.
        EXPECT_FALSE(node.GetValue());

        node.SetSpringLoaded(false);
        // Taken before there is a picture, to show by comparison that the supplied one is really
        // drawn.
        const Screenshot blank = button.Grab();
        bool suppliedAsPressed = false;
        node.SetImageSupplyFunction([&](UI_PictureSupplyMessage& ioMessage) {
            // Records the state for which the picture was last requested.
            suppliedAsPressed = ioMessage.IsPressed();
            std::vector<char> png;
            velacore::utility::GetBinaryFromModule(Kestrel::Dialog::GetThisModuleHandle(), "SP_Sampler_Lg_N_D", "png",
                                                   png);
            ioMessage.SetImage(mDialog->GetDrawSupplier()->NewImageFromPNG(png));
        });
        EXPECT_TRUE(button.Grab() != blank);

        button.Click();
        EXPECT_TRUE(node.GetValue());
        EXPECT_TRUE(suppliedAsPressed);
        node.SetValue(false);
        // The new picture is requested when the button is redrawn, so pending events must be
        // handled before the check.
        UIDriver::Settle();
        EXPECT_FALSE(suppliedAsPressed);
    });
}

TEST_F(Controls, SectionFoldsToItsHeaderForUserAndProgram)
{
    Show([&](UIWindow& ioWindow) {
        auto& section = mDialog->Get<UI_SectionView>("kPrimarySectionViewID");
        std::vector<bool> states;
        section.AddOpenedStateChangedCallback(
            [&](UI_SectionView& ioSection) { states.push_back(ioSection.GetOpened()); });

        ioWindow["kPrimarySectionViewID"].Click();
        EXPECT_EQ(ioWindow["kPrimarySectionViewID"].Rect().mHeight, 18);
        // The section's own height stays 228 while it is shown folded at 18, and opening it brings
        // that height back.
        EXPECT_EQ(section.UI_GetLocalRectF(velaui::ui::Coordinates::Own).mHeight, 228);
        EXPECT_FALSE(ioWindow["ISOPopup"].IsVisible());

        section.SetOpened(true);
        EXPECT_EQ(ioWindow["kPrimarySectionViewID"].Rect().mHeight, 228);
        EXPECT_TRUE(ioWindow["ISOPopup"].IsVisible());
        // Unlike the value controls above, a section reports the program's change as well as the
        // user's.
        EXPECT_THAT(states, ElementsAre(false, true));
    });
}

} // namespace
} // namespace Testing
