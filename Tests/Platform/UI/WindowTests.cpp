/*
 * Drives whole windows as a user would, by clicks, keys and typed text, and checks responses,
 * focus, prompts and errors. Scripts and answers are queued with mDriver before the call that
 * opens a window, and are used up in that order. Show returns after the window has closed, so its
 * outcome is checked afterwards. The last test opens no window: it covers callbacks bound to an
 * object that may be gone.
 */
#include "UITest.h"

#include "Support/Files.h"

#include "velaui/Binding.h"
#include "velaui/Dialogs.h"
#include "velaworkspace/WorkspaceUtils.h"

#include <gtest/gtest-spi.h>

namespace Testing {
namespace {

using namespace velaui::controls;
using namespace velaui::dialogs;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Window = UITest;

TEST_F(Window, EachWayOfClosingGivesOneResponse)
{
    const struct
    {
        std::function<void(UIWindow&)> mClose;
        // The buttons expected to report a change; the close box ends the dialog through neither.
        std::vector<std::string> mClicked;
        Response mResponse;
    } cases[] = {
        {[](UIWindow& ioWindow) { ioWindow["okButton"].Click(); }, {"okButton"}, Response::OK},
        {[](UIWindow& ioWindow) { ioWindow.PressKey(Key::Return); }, {"okButton"}, Response::OK},
        {[](UIWindow& ioWindow) { ioWindow.PressKey(Key::Escape); }, {"cancelButton"}, Response::Cancel},
        {[](UIWindow& ioWindow) { ioWindow.ClickCloseBox(); }, {}, Response::Cancel},
    };
    for (const auto& way : cases)
    {
        // A new dialog starts with no responses, so the check below can demand exactly one.
        mDialog = std::make_shared<BareDialog>();
        const bool accepted = Show([&](UIWindow& ioWindow) {
            Listen({"okButton", "cancelButton"});
            ioWindow["tintNumberEdit"].Enter("1"); // The edit takes this Return, and leaves the next key alone.
            way.mClose(ioWindow);
            EXPECT_FALSE(ioWindow.IsOpen());
        });
        EXPECT_EQ(accepted, way.mResponse == Response::OK);
        EXPECT_EQ(TakeChanges(), way.mClicked);
        EXPECT_THAT(mDialog->mResponses, ElementsAre(way.mResponse));
    }
}

TEST_F(Window, TheViewMayTakeEscape)
{
    bool armed = true;
    mDialog->mOnKey = [&](const velaui::ui::KeyboardEvent& inEvent) {
        // The first Escape is taken and disarms the hook; the second is let through and closes the
        // window. Other keys leave it armed, as the key code is tested first.
        return inEvent.mKeyCode == velaui::ui::KeyCode::Escape && std::exchange(armed, false);
    };
    Show([&](UIWindow& ioWindow) {
        ioWindow.PressKey(Key::Escape);
        ASSERT_TRUE(ioWindow.IsOpen());
        ioWindow.PressKey(Key::Escape);
        EXPECT_FALSE(ioWindow.IsOpen());
    });
}

TEST_F(Window, AHandlersExceptionIsLoggedAndInitializesIsThrown)
{
    const DiagnosticLog log;
    EXPECT_TRUE(Show([&](UIWindow& ioWindow) {
        mDialog->Get<UI_Button>("reset").NotifyWhenChanged([](auto&) { throw std::runtime_error("handler"); });
        // An int is no std::exception, hence the log's unknown type. The return type is spelled
        // out because a body that just throws would deduce void.
        mDialog->Get("preview").UI_AddCustomMouseEventFunction([](auto&, auto&) -> bool { throw 1; });
        ioWindow["reset"].Click();
        ioWindow["preview"].MoveTo({1, 1});
        ioWindow["okButton"].Click();
    }));
    EXPECT_THAT(log.Problems(), ElementsAre(HasSubstr("handler"), HasSubstr("unknown type")));

    mDialog = std::make_shared<BareDialog>();
    mDialog->mOnInitialize = [] { throw std::range_error("set-up"); };
    // Run queues no script, as Initialize throws before one could be used.
    EXPECT_THROW(Run(), std::range_error);
    EXPECT_THAT(mDialog->mResponses, IsEmpty());
}

TEST_F(Window, TabGoesInReadingOrderAndKeepsTheFocusInSight)
{
    Show([&](UIWindow& ioWindow) {
        // A closed section keeps its own stop but its controls are passed over:
        // kPrimarySectionViewID follows it directly in the expected order.
        mDialog->Get<UI_SectionView>("kDecodingGroupSectionViewID").SetOpened(false);
        std::vector<std::string> order;
        // Stops when the focus is back at the first control; 200 bounds the walk if it never
        // returns.
        do
        {
            order.push_back(ioWindow.FocusedID());
            EXPECT_TRUE(order.back().ends_with("SectionViewID") || ioWindow[order.back()].IsWhollyInSight())
                << order.back();
            ioWindow.PressKey(Key::Tab);
        } while (ioWindow.FocusedID() != order.front() && order.size() < 200);

        // FillScrollArea put the tree after saveVMD, so its controls start at the eighth stop. The
        // middle of the walk is not compared.
        EXPECT_THAT(std::vector(order.begin(), order.begin() + 13),
                    ElementsAre("scrubSlider", "histogramRadioGroup", "kCurveEditorRadioGroupID", "presetPopup",
                                "savePresetButton", "reset", "saveVMD", "vppVersionPopup",
                                "kDemosaicGroupSectionViewID", "kChromaNoiseReduction", "kDecodingGroupSectionViewID",
                                "kPrimarySectionViewID", "primaryColorspacePopup"));
        EXPECT_THAT(std::vector(order.end() - 4, order.end()),
                    ElementsAre("outputGammaCurvePopup", "okButton", "cancelButton", "TimecodePopup"));
    });
}

TEST_F(Window, PromptsAnswerFromInsideAHandler)
{
    const TemporaryFolder folder;
    const std::string lut = WriteFile(folder / "look.cube", "");
    // Runs inside a change handler while the dialog is open, so the prompts nest in it. The
    // expected answers stand in the order in which they are queued below.
    const auto prompt = [&](auto&) {
        // The typed answer has five characters and is cut to four. The limit does not count UTF-8
        // bytes: four of those would end before the k.
        EXPECT_EQ(SimpleInputBox(u"Name", u"Which?", 4), u"Lo\u00F6k");
        EXPECT_EQ(SimpleInputBox(u"Name", u"Which?", 4), std::nullopt);
        EXPECT_EQ(Messagebox(u"Exists", u"Overwrite?"), MessageboxAnswer::Yes);
        EXPECT_EQ(Messagebox(u"Exists", u"Overwrite?"), MessageboxAnswer::No);
        SimpleErrorMessageBox(u"Error", u"Failed");

        OS_FileOpenDialog files({FileDialogFilterInfo{u"LUTs", u"cube"}});
        files.SetWindowTitle(u"Select");
        EXPECT_EQ(files.RunModal(), FileDialogResult::Cancelled);
        EXPECT_EQ(files.RunModal(), FileDialogResult::Chosen);
        EXPECT_EQ(velacore::UTF16ToUTF8(files.GetFile()), lut);
    };

    EXPECT_FALSE(velaworkspace::workspace::WorkspaceUtils::FindMainTopLevelWindow());
    EXPECT_TRUE(Show([&](UIWindow& ioWindow) {
        EXPECT_EQ(velaworkspace::workspace::WorkspaceUtils::FindMainTopLevelWindow(), mDialog->GetView());
        mDialog->Get<UI_Popup>("kCreativeLUTFileName").NotifyWhenChanged(prompt);
        mDriver.AnswerInputBox("Lo\u00F6ks");
        mDriver.AnswerInputBox(std::nullopt);
        mDriver.AnswerMessageBox("Yes");
        // Return picks the default button, which the handler expects to be No.
        mDriver.OnNextWindow([](UIWindow& ioBox) { ioBox.PressKey(Key::Return); });
        mDriver.AnswerMessageBox("OK");
        mDriver.AnswerFileDialog(std::nullopt);
        mDriver.AnswerFileDialog(lut);
        ioWindow["kCreativeLUTFileName"].Choose("Browse...");
        ioWindow.PressKey(Key::Return);
    }));
    // Six entries for seven answers: the box answered through OnNextWindow is not listed.
    EXPECT_THAT(mDriver.Prompts(), ElementsAre("Name: Which?", "Name: Which?", "Exists: Overwrite?", "Error: Failed",
                                               "Select: LUTs (*.cube)", "Select: LUTs (*.cube)"));
}

TEST_F(Window, AFailingScriptClosesItsWindow)
{
    // Show has to come back after the failed step even though the script never closes the window
    // itself.
    EXPECT_NONFATAL_FAILURE(Show([](UIWindow& ioWindow) { ioWindow["nothing"].Click(); }), "no such control");
    // No answer is queued, so the box itself counts as a failure that names its title.
    EXPECT_NONFATAL_FAILURE(SimpleErrorMessageBox(u"Surprise", u""), "Surprise");
}

TEST(Binding, CallsWithOrWithoutTheMessageWhileTheObjectLives)
{
    // Binding takes a plain pointer; enable_shared_from_this lets it follow the object's lifetime
    // without owning it, which needs an object held by a shared_ptr.
    struct Counter : std::enable_shared_from_this<Counter>
    {
        bool Add(int inAmount) { return (mCount += inAmount) != 0; }
        void Increment() { ++mCount; }
        int mCount = 0;
    };
    auto counter = std::make_shared<Counter>();
    const std::function<bool(int)> add = velaui::ui::BindMessageFunction(counter.get(), &Counter::Add);
    const std::function<void(int)> increment = velaui::ui::BindMessageFunction(counter.get(), &Counter::Increment);

    EXPECT_TRUE(add(10));
    // Increment takes no message, so the 10 is dropped and the count goes from 10 to 11.
    increment(10);
    EXPECT_EQ(counter->mCount, 11);
    // Frees the object, as the bindings hold no share in it. On a live one Add would return true,
    // since 11 + 10 is not 0; false shows that it was not run.
    counter.reset();
    EXPECT_FALSE(add(10));
}

} // namespace
} // namespace Testing
