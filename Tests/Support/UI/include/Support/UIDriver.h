#pragma once

// Drives real windows as a user would, with mouse and key events on the offscreen platform.
//
//     UIDriver driver;
//     driver.OnNextWindow([&](UIWindow& ioWindow) {
//         ioWindow["tintNumberEdit"].Enter("12");
//         driver.AnswerInputBox("Look");
//         ioWindow["savePresetButton"].Click();
//         ioWindow["okButton"].Click();
//     });
//     RunTheDialog();
//
// What cannot be done (no such control, no such item, a click on something hidden) throws, which fails the test.

#include "velacore/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace Testing {

enum class Key
{
    Return,
    Escape,
    Space,
    Tab,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    Home,
    End
};

enum class Modifier
{
    None,
    Shift,
    Control
};

/// What a window or a control shows, in the monitor's pixels.
struct Screenshot
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::uint32_t> mPixels; ///< 0xRRGGBB, row by row from the top.

    std::uint32_t At(int inX, int inY) const { return mPixels.at(static_cast<std::size_t>(inY) * mWidth + inX); }
    bool operator==(const Screenshot&) const = default;
};

/// A control or view of an open window. Acting on it scrolls it into sight first; a disabled one gets the events
/// and ignores them.
class UIControl
{
public:
    explicit UIControl(QWidget& ioWidget) : mWidget(&ioWidget) {}

    /// Clicks a button, a checkbox or a radio button, or the header of a section, which folds or unfolds it.
    void Click() const;
    /// Replaces the text of an edit, without committing it.
    void Type(const std::string& inText) const;
    /// Type, then Return.
    void Enter(const std::string& inText) const;
    /// Drags a slider's handle in one step; exact to six digits of the range.
    void SlideTo(double inValue) const;
    /// Opens a popup and clicks an item, or clicks a button of a radio group.
    void Choose(int inIndex) const;
    void Choose(const std::string& inItem) const;
    /// Gives it the keyboard focus.
    void Focus() const;
    /// Turns the wheel over it; positive is away from the user.
    void Wheel(int inNotches) const;

    /// The left button and the pointer, in the control's coordinates. The events go to whatever is at that place of
    /// the window, so a hidden placeholder serves to aim at the view over it, and the point may lie outside.
    void PressAt(PointT<double> inPoint) const;
    void MoveTo(PointT<double> inPoint) const;
    void ReleaseAt(PointT<double> inPoint) const;
    void ClickAt(PointT<double> inPoint) const;

    /// Of a slider or number edit, its exact value; of a popup or radio group, the index; else 1 for on or opened.
    double Value() const;
    /// Of a slider or number edit.
    std::pair<double, double> Range() const;
    /// Of a popup, the selected item.
    std::string Text() const;
    std::vector<std::string> Items() const;
    bool IsItemEnabled(int inIndex) const;

    bool IsEnabled() const;
    /// Also when it is scrolled out of sight, but not in a folded section.
    bool IsVisible() const;
    /// Visible, and nothing of it is cut off by the views around it.
    bool IsWhollyInSight() const;
    /// In its parent's coordinates.
    RectT<int> Rect() const;
    /// What the window shows at its place.
    Screenshot Grab() const;

private:
    QWidget* mWidget;
};

class UIWindow
{
public:
    explicit UIWindow(QWidget& ioWindow) : mWindow(&ioWindow) {}

    /// The visible control of that id; failing that, a hidden one.
    UIControl operator[](const std::string& inID) const;
    /// The hidden one, such as the twin in the other control tree.
    UIControl Hidden(const std::string& inID) const;
    bool Has(const std::string& inID) const;

    /// To the control that has the focus.
    void PressKey(Key inKey, Modifier inModifier = Modifier::None) const;
    void ClickCloseBox() const;

    bool IsOpen() const;
    std::string Title() const;
    RectT<int> Rect() const;
    /// The id of the control that has the focus; for a section's header, the section's.
    std::string FocusedID() const;
    bool ShowsSamplerCursor() const;
    Screenshot Grab() const;

    /// A line for each visible control whose text is cut off, that overlaps another or that sticks out of its parent.
    std::vector<std::string> FindLayoutFaults() const;

private:
    QWidget* mWindow;
};

/// Has each modal window that opens while it lives take the next of the answers queued with it. A window without an
/// answer, and an answer without a window, fail the test; no window is ever left open.
class UIDriver
{
public:
    UIDriver();
    UIDriver(const UIDriver&) = delete;
    ~UIDriver();

    /// The size by which the dialog chooses its layout; 1280 x 1000 at first.
    void SetScreenSize(int inWidth, int inHeight);

    /// The script runs once the window is up. If it leaves the window open, the close box is clicked.
    void OnNextWindow(std::function<void(UIWindow&)> inScript);

    /// Types the text and accepts; cancels for none.
    void AnswerInputBox(std::optional<std::string> inText);
    /// Clicks the button of that text: "Yes", "No" or "OK".
    void AnswerMessageBox(const std::string& inButton);
    /// Types the path and accepts; cancels for none.
    void AnswerFileDialog(std::optional<std::string> inPath);

    /// The boxes and file dialogs answered so far, each as "title: text"; a file dialog's text is its filter.
    const std::vector<std::string>& Prompts() const;

    /// Runs what is queued for the main thread, as happens after each action of the user.
    static void Settle();

private:
    class Watcher;
    std::unique_ptr<Watcher> mWatcher;
};

} // namespace Testing
