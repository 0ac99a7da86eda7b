/*
 * Tests how long nodes, their widgets and the application last, and which threads may touch them.
 * The LifeCycle tests share one process and its event queue, which Settle works off so that
 * deferred effects show. The FirstUse tests need a process where the library has done nothing yet,
 * so each runs a step through Try in a death-test child and judges it by exit code and error
 * output.
 */
#include "UITest.h"

#include "velacore/Threads.h"
#include "velaui/MonitorInfo.h"
#include "velaui/NodeManager.h"

#include <QApplication>
#include <QWidget>

#include <clocale>
#include <future>

namespace Testing {
namespace {

using namespace velaui::controls;
using namespace velaui::ui;
using velacore::config::vela_exception;

using LifeCycle = UITest;

TEST_F(LifeCycle, EachWidgetGoesWithItsOwnNode)
{
    // Lets work left over from earlier tests finish, so that it cannot alter the count later.
    UIDriver::Settle();
    const qsizetype before = QApplication::allWidgets().size();

    NodeMap nodes;
    UI_NodePtr root = BuildArchive("LegacyControls", nodes);
    // The map holds plain pointers, so this reference is what keeps the section and its controls
    // alive once the root goes. Entries outside the section must not be used after that.
    UI_NodePtr section = nodes.at("kWhiteBalanceSectionViewID")->shared_from_this();
    root.reset();
    EXPECT_FALSE(section->UI_GetParentNode());
    dynamic_cast<UI_Slider&>(*nodes.at("tintScrubSlider")).SetValue(1);

    // The last reference goes on another thread, yet the widgets have to be gone once the main
    // thread has settled.
    std::async(std::launch::async, [&] { section.reset(); }).get();
    UIDriver::Settle();
    EXPECT_EQ(QApplication::allWidgets().size(), before);
}

TEST_F(LifeCycle, OtherThreadsAreRefusedButCanQueueTasks)
{
    UI_Slider slider;
    std::async(std::launch::async, [&] {
        EXPECT_THROW(UI_NodeManager::Get(), vela_exception);
        EXPECT_THROW(UI_Popup(), vela_exception);
        EXPECT_THROW(slider.SetValue(1), vela_exception);
        velacore::threads::CallFromMainThread([&] { slider.SetValue(0.5); });
    }).get();

    // The main thread was blocked in get, so the queued task has not run yet, and the refused
    // SetValue(1) left no trace.
    EXPECT_EQ(slider.GetValue(), 0);
    UIDriver::Settle();
    EXPECT_EQ(slider.GetValue(), 0.5);
}

/// Each of these needs a process that has not used the library yet.
class FirstUse : public testing::Test
{
protected:
    // In this style the child starts the test program afresh instead of going on from a fork, so
    // nothing the parent did with the library carries over.
    FirstUse() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    /// Exits with 0 when the step answers true, and with 2 after printing an exception.
    [[noreturn]] static void Try(std::initializer_list<std::pair<const char*, const char*>> inEnvironment,
                                 const std::function<bool()>& inStep)
    {
        int code = 2;
        for (const auto& [name, value] : inEnvironment)
            setenv(name, value, 1);
        try
        {
            code = inStep() ? 0 : 1;
        }
        catch (const vela_exception& exception)
        {
            std::cerr << exception.what();
        }
        // Runs static destructors, so a crash while they tear things down changes the exit status
        // the test sees.
        std::exit(code);
    }
};

TEST_F(FirstUse, WithoutADisplayIsAnErrorEachTime)
{
    const auto openTwice = [] {
        // The first failure is swallowed here; the slider then has to fail again, and that
        // exception gives exit code 2.
        EXPECT_THROW(UI_NodeManager::Get(), vela_exception);
        return UI_Slider().GetValue() == 0;
    };
    for (const char* display : {"", ":4711"})
    {
        EXPECT_EXIT(Try({{"QT_QPA_PLATFORM", ""}, {"DISPLAY", display}}, openTwice), testing::ExitedWithCode(2),
                    "there is no display");
    }
}

TEST_F(FirstUse, LeavesTheLocaleAloneAndExitsCleanlyWithNodesLeft)
{
    const auto step = [] {
        // Being static, the nodes are still alive when Try calls std::exit.
        static NodeMap sNodes;
        static const UI_NodePtr sTree = BuildArchive("VPP2Controls", sNodes);
        // A null locale queries without setting. QApplication on Unix adopts the environment's
        // locale, here C.UTF-8, so C shows that this was undone or avoided.
        return std::setlocale(LC_ALL, nullptr) == std::string("C");
    };
    EXPECT_EXIT(Try({{"QT_QPA_PLATFORM", "offscreen"}, {"LC_ALL", "C.UTF-8"}}, step), testing::ExitedWithCode(0), "");
}

TEST_F(FirstUse, TakesTheHostsApplicationAndOutlivesIt)
{
    const auto step = [] {
        // QApplication keeps a reference to count, so count has to outlive it.
        int count = 0;
        auto application = std::make_unique<QApplication>(count, nullptr);
        UI_Slider slider;
        application.reset();
        return slider.GetValue() == 0;
    };
    EXPECT_EXIT(Try({{"QT_QPA_PLATFORM", "offscreen"}}, step), testing::ExitedWithCode(2), "outlived its widget");
}

TEST_F(FirstUse, AtScaleTwoMonitorsAreInPixelsAndPicturesAreAskedForSharp)
{
    const auto step = [] {
        UIDriver driver;
        RectT<int> monitor;
        velaui::utility::OS_MonitorInfo().GetMonitorRect(0, monitor);

        std::string suffix;
        // The initial fault makes the step answer false if the script never runs.
        std::vector<std::string> faults{"not shown"};
        const auto dialog = std::make_shared<BareDialog>();
        driver.OnNextWindow([&](UIWindow& ioWindow) {
            dialog->Get<UI_PictureButton>("setWhitePointButton")
                .SetImageSupplyFunction(
                    [&](UI_PictureSupplyMessage& ioMessage) { suffix = ioMessage.GetScaleSuffix(); });
            // Grabbing paints the button, which makes it ask for its picture and fills in the
            // suffix.
            ioWindow["setWhitePointButton"].Grab();
            faults = ioWindow.FindLayoutFaults();
        });
        std::stringstream script;
        dialog->GetScriptStream("KestrelSetup", script);
        dialog->ParseLoomScript(script);
        return monitor.mWidth == 2560 && UI_NodeManager::Get().GetUITransform().mScale.mX == 2 && suffix == "_AT_2X" &&
               faults.empty();
    };
    EXPECT_EXIT(Try({{"QT_QPA_PLATFORM", "offscreen"}, {"QT_SCALE_FACTOR", "2"}}, step), testing::ExitedWithCode(0),
                "");
}

} // namespace
} // namespace Testing
