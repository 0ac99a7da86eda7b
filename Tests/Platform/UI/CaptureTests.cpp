/*
 * Drives a dialog with simulated mouse and key input to check who receives events while a capture
 * is on. A mouse function on the parent begins the capture, and both write to one log, so the
 * order of its entries shows the route of each event. Captures end on release, on request or with
 * the window, and the cursor must then be restored.
 */
#include "UITest.h"

#include "velaui/NodeManager.h"

namespace Testing {
namespace {

using namespace velaui::ui;
using testing::ElementsAre;
using testing::IsEmpty;
using Log = std::vector<std::string>;

std::string Describe(const MouseEvent& inEvent)
{
    // Indexed by the enum's value, so the order must match that of MouseAction.
    constexpr const char* kActions[] = {"down", "move", "up"};
    std::ostringstream text;
    text << kActions[static_cast<int>(inEvent.mAction)] << ' ' << inEvent.mPosition.mX << ',' << inEvent.mPosition.mY;
    return text.str();
}

/// Shows the sampler, and ends on Escape.
class LoggingCapture final : public InputCapture
{
public:
    LoggingCapture(UI_NodePtr inNode, Ends inEnds, Log& ioLog) : InputCapture(std::move(inNode), inEnds), mLog(ioLog) {}

private:
    void DoPointerEvent(const MouseEvent& inEvent) override
    {
        velaui::utility::GetResourceManager().SetCursor(velaui::utility::Cursor::Sampler);
        mLog.push_back(Describe(inEvent));
    }

    bool DoKeyboardEvent(const KeyboardEvent& inEvent) override
    {
        // Ending the capture calls DoCaptureEnded before it returns, so the log reads "ended" and
        // then "key". Returning true uses up the Escape, which would otherwise reach the dialog.
        if (inEvent.mKeyCode == KeyCode::Escape)
            EndInputCapture();
        mLog.push_back("key");
        return true;
    }

    void DoCaptureEnded() override { mLog.push_back("ended"); }

    Log& mLog;
};

class Capture : public UITest
{
protected:
    /// Puts a view at (100, 50) of the picture, whose parent begins a capture of the view at the first such event.
    void CaptureOn(MouseAction inAction, InputCapture::Ends inEnds)
    {
        const auto view = std::make_shared<UI_SubView>();
        view->UI_SetNodeID("view");
        view->UI_SetLocalRectF({100, 50, 200, 200});
        const UI_NodePtr parent = mDialog->Get("preview").UI_GetParentNode();
        parent->ChildPushBack(view);
        // Positions here are the parent's: a press at (10.5, 20) in the view is logged as
        // 110.5,70. The capture then receives the same event in the view's coordinates.
        parent->UI_AddCustomMouseEventFunction([=, this](UI_Node&, const MouseEvent& inEvent) {
            if (inEvent.mAction != inAction)
                return false;
            mLog.push_back("parent: " + Describe(inEvent));
            UI_NodeManager::Get().BeginInputCapture(std::make_shared<LoggingCapture>(view, inEnds, mLog));
            return true;
        });
    }

    Log mLog;
};

TEST_F(Capture, ADragGetsItsPressAndEndsOnRelease)
{
    Show([&](UIWindow& ioWindow) {
        CaptureOn(MouseAction::Down, InputCapture::Ends::OnRelease);
        const UIControl view = ioWindow["view"];
        view.PressAt({10.5, 20});
        // Far outside the 200 by 200 view, yet still delivered to it, because the drag holds the
        // mouse.
        view.MoveTo({-300, 900});
        view.ReleaseAt({-300, 900});
        // Comes after the end of the capture and must leave no entry.
        view.MoveTo({1, 1});
        EXPECT_THAT(mLog,
                    ElementsAre("parent: down 110.5,70", "down 10.5,20", "move -300,900", "up -300,900", "ended"));
        EXPECT_FALSE(ioWindow.ShowsSamplerCursor());
    });
}

TEST_F(Capture, OneBegunByAMoveHasTheWholeWindowUntilItEnds)
{
    Show([&](UIWindow& ioWindow) {
        CaptureOn(MouseAction::Move, InputCapture::Ends::OnRequest);
        ioWindow["view"].MoveTo({1, 2});
        EXPECT_TRUE(ioWindow.ShowsSamplerCursor());
        // The capture takes this click, so the button does not close the dialog, and its release
        // ends nothing because the capture ends on request.
        ioWindow["okButton"].Click();
        ioWindow.PressKey(Key::Escape);

        using testing::StartsWith;
        // The button's place depends on the layout, so just the kind of event is compared.
        EXPECT_THAT(mLog, ElementsAre("parent: move 101,52", "move 1,2", StartsWith("move"), StartsWith("down"),
                                      StartsWith("up"), "ended", "key"));
        EXPECT_FALSE(ioWindow.ShowsSamplerCursor());
        EXPECT_TRUE(ioWindow.IsOpen());
    });
}

TEST_F(Capture, ClosingTheWindowEndsIt)
{
    Show([&](UIWindow& ioWindow) {
        CaptureOn(MouseAction::Move, InputCapture::Ends::OnRequest);
        ioWindow["view"].MoveTo({1, 2});
        ioWindow.ClickCloseBox();
    });
    EXPECT_EQ(mLog.back(), "ended");

    // The cursor is set through a shared resource manager, so one left behind would show up in the
    // next window.
    mDialog = std::make_shared<BareDialog>();
    Show([](UIWindow& ioWindow) { EXPECT_FALSE(ioWindow.ShowsSamplerCursor()); });
}

TEST_F(Capture, MouseFunctionsGetNothingThatAChildOrADragHasTaken)
{
    Show([&](UIWindow& ioWindow) {
        CaptureOn(MouseAction::Move, InputCapture::Ends::OnRequest);
        // The slider holds the mouse from this press until the release, so the move over the view
        // does not reach the parent's function and no capture begins.
        ioWindow["scrubSlider"].PressAt({300, 7});
        ioWindow["view"].MoveTo({1, 2});
        ioWindow["view"].ReleaseAt({1, 2});
        EXPECT_THAT(mLog, IsEmpty());

        // The root now claims whatever it is offered. The child still logs its press and the
        // button still closes the window, so children must come first.
        mDialog->GetView()->UI_AddCustomMouseEventFunction([](auto&, auto&) { return true; });
        mDialog->Get("kCurveEditorSubViewID").UI_AddCustomMouseEventFunction([&](auto&, const MouseEvent& inEvent) {
            mLog.push_back(Describe(inEvent));
            return true;
        });
        ioWindow["kCurveEditorSubViewID"].ClickAt({3, 4});
        EXPECT_THAT(mLog, ElementsAre("down 3,4"));
        ioWindow["okButton"].Click();
        EXPECT_FALSE(ioWindow.IsOpen());
    });
}

} // namespace
} // namespace Testing
