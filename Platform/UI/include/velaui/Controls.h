#pragma once

// Controls report what the user does. A value set by the program runs no handler.

#include "velacore/Strings.h"
#include "velaui/Node.h"

#include <cstdint>

namespace velaui::controls {

class UI_ControlView;

class UI_ControlMessage
{
public:
    explicit UI_ControlMessage(UI_ControlView& inControl) : mControl(inControl) {}
    UI_ControlView& GetControl() const { return mControl; }

private:
    UI_ControlView& mControl;
};
using UI_ControlChangedMessage = UI_ControlMessage;
using UI_InteractiveControlChangedMessage = UI_ControlMessage;

using ChangeHandler = std::function<void(const UI_ControlMessage&)>;

class UI_ControlView : public ui::UI_Node
{
public:
    /// Adds a handler of committed changes: clicks and choices; on a slider, letting go of the handle and each step by
    /// key; on a number edit, each committed entry, which also commits the steps by key before it.
    void NotifyWhenChanged(ChangeHandler inHandler);
    void SetDisabled(bool inDisabled) { UI_SetEnabled(!inDisabled); }

protected:
    using UI_Node::UI_Node;
    void NotifyChanged();

private:
    std::vector<ChangeHandler> mHandlers;
};

class UI_InteractiveControlView : public UI_ControlView
{
public:
    /// Adds a handler of each step of a drag, each step by key and each committed entry. When a change is committed,
    /// these handlers run before those of NotifyWhenChanged.
    void NotifyWhenChangedInteractively(ChangeHandler inHandler);

protected:
    using UI_ControlView::UI_ControlView;
    void NotifyChangedInteractively();

private:
    std::vector<ChangeHandler> mInteractiveHandlers;
};

struct ValueRange
{
    double mMin;
    double mMax;
};

/// Its value is always within its range; NaN is taken as the minimum.
class UI_Slider final : public UI_InteractiveControlView
{
public:
    UI_Slider();

    double GetValue() const;
    void SetValue(double inValue);
    /// A maximum below the minimum is taken as the minimum.
    void SetValueRange(double inMin, double inMax);

    /// The step of an arrow key; 0 is a hundredth of the range.
    void SetLineSize(double inSize);
    /// The user can then choose whole numbers only.
    void SetSnapToIntegralValues(bool inSnap);
    /// The track reaches the slider's edges, instead of ending under the handle's outermost positions.
    void SetDrawTrackUseFullWidth(bool inFullWidth);
};

/// Keeps exactly the value that the program sets and shows it rounded. The limits bind only the user, whose entry is
/// committed by Return, by leaving the edit or by a click elsewhere. Up and Down step it, also with Shift or Control.
class UI_HotTextNumber final : public UI_InteractiveControlView
{
public:
    UI_HotTextNumber();

    double GetValue() const;
    void SetValue(double inValue);
    void SetMinValue(double inMin);
    void SetMaxValue(double inMax);
};

class UI_Popup final : public UI_ControlView
{
public:
    using Index = std::int64_t;
    static constexpr Index kNoSelection = -1;

    UI_Popup();

    Index GetValue() const;
    /// An index outside the items selects nothing.
    void SetValue(Index inIndex);

    Index Size() const;
    /// Empty for an index outside the items.
    velacore::UTF16String GetItemText(Index inIndex) const;
    /// Appends an item, without selecting it, and answers its index.
    Index AddItem(velacore::UTF16View inText);
    /// False when there is no such item. The selection stays with its item, or goes with it.
    bool RemoveItem(Index inIndex);
    void DeleteAllItems();
    /// The user cannot choose a disabled item; the program can.
    void DisableItem(Index inIndex, bool inDisabled);

    /// Otherwise choosing the selected item again runs no handler.
    void SetAlwaysNotify(bool inAlways) { mAlwaysNotify = inAlways; }

private:
    Index mValue = kNoSelection;
    bool mAlwaysNotify = false;
};

using CheckboxValue = bool;

class UI_Checkbox final : public UI_ControlView
{
public:
    UI_Checkbox();

    CheckboxValue GetValue() const;
    void SetValue(CheckboxValue inChecked);
};

class UI_RadioGroup final : public UI_ControlView
{
public:
    UI_RadioGroup();

    int GetIndex() const;
    /// An index outside the buttons changes nothing.
    void SetIndex(int inIndex);
};

class UI_Button final : public UI_ControlView
{
public:
    UI_Button();
};

/// Asks for the picture of a button.
class UI_PictureSupplyMessage
{
public:
    UI_PictureSupplyMessage(bool inPressed, std::string_view inSuffix) : mPressed(inPressed), mSuffix(inSuffix) {}

    /// The button is held down, or its value is on.
    bool IsPressed() const { return mPressed; }
    /// What to put behind a picture's resource name for the monitor's scale: "", "_AT_3TO2X" or "_AT_2X".
    std::string_view GetScaleSuffix() const { return mSuffix; }

    /// An image of the scale that the suffix names. Without one the button stays blank.
    void SetImage(penwork::ImagePtr inImage) { mImage = std::move(inImage); }
    const penwork::ImagePtr& GetImage() const { return mImage; }

private:
    bool mPressed;
    std::string_view mSuffix;
    penwork::ImagePtr mImage;
};

class UI_PictureButton final : public UI_ControlView
{
public:
    UI_PictureButton();

    bool GetValue() const;
    void SetValue(bool inOn);

    /// A spring-loaded button, as it is at first, is always off; a click toggles any other before its handlers run.
    void SetSpringLoaded(bool inSpringLoaded);
    /// Otherwise the border shows only under the pointer.
    void SetDisplayBorderAlways(bool inAlways);
    /// The function is called whenever the button is drawn, as it is after each change of its value.
    void SetImageSupplyFunction(std::function<void(UI_PictureSupplyMessage&)> inFunction);
};

class UI_StaticText final : public UI_ControlView
{
public:
    UI_StaticText();

    void SetText(velacore::UTF16View inText);
};

/// A frame that marks the place of a picture.
class UI_StaticImage final : public UI_ControlView
{
public:
    UI_StaticImage();
};

} // namespace velaui::controls
