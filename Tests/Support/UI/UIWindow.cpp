/*
 * Finds controls in a window by object name, passes keys to it and checks its layout. Lookups go
 * through FindWidget, which tells apart widgets that share a name by whether they are visible, and
 * hand out a UIControl for further work. FindLayoutFaults narrows the window's widgets to visible
 * controls and sections, then tests each for cut-off text, for sticking out and for overlap with
 * its siblings. The window is held by a bare pointer and has to outlive this object's use.
 */
#include "UserInput.h"

#include "NodeInternals.h"
#include "SectionWidget.h"

#include "velaui/Controls.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleOption>
#include <QWindow>

#include <algorithm>
#include <map>

namespace Testing {
namespace {

using velaui::detail::NodeOf;

QWidget* FindWidget(const QWidget& inWindow, const std::string& inID, bool inVisible)
{
    const QWidgetList widgets = inWindow.findChildren<QWidget*>(QString::fromStdString(inID));
    // Takes the first widget whose visibility equals the one asked for, so a name found only in
    // the other state gives null.
    const auto found = std::ranges::find(widgets, inVisible, &QWidget::isVisible);
    return found == widgets.end() ? nullptr : *found;
}

/// What has a place of its own; plain views lie over their placeholders and over each other.
bool IsControlOrSection(const QWidget& inWidget)
{
    return std::dynamic_pointer_cast<velaui::controls::UI_ControlView>(NodeOf(inWidget)) ||
           dynamic_cast<const velaui::detail::SectionWidget*>(&inWidget);
}

bool IsTextCutOff(const QWidget& inWidget)
{
    const QFontMetrics font = inWidget.fontMetrics();
    if (const auto* popup = dynamic_cast<const QComboBox*>(&inWidget))
    {
        QStyleOptionComboBox option;
        option.initFrom(popup);
        const QRect room = popup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField);
        // Every item is measured, not just the current one, since any of them may be chosen later.
        for (int i = 0; i < popup->count(); ++i)
        {
            if (font.horizontalAdvance(popup->itemText(i)) > room.width())
                return true;
        }
        return font.height() > room.height();
    }
    if (const auto* edit = dynamic_cast<const QLineEdit*>(&inWidget))
    {
        constexpr int kInsets = 8;
        // The insets stand for the room that the edit keeps around its text: a text 93 wide needs
        // 101 and is cut off in an edit 100 wide.
        return font.horizontalAdvance(edit->text()) + kInsets > edit->width() || font.height() > edit->height();
    }
    // A plain widget without a layout has an invalid size hint, which is taken to mean that it
    // shows no text. For the rest the height is compared with the font, as a hint may ask for more
    // height than the text needs.
    const bool hasText = inWidget.sizeHint().isValid();
    return hasText && (inWidget.sizeHint().width() > inWidget.width() || font.height() > inWidget.height());
}

/// Out of any view around it, up to the one that scrolls.
bool SticksOut(const QWidget& inWidget)
{
    for (const QWidget* around = inWidget.parentWidget(); around; around = around->parentWidget())
    {
        if (around->objectName() == "qt_scrollarea_viewport")
            return inWidget.mapTo(around, inWidget.rect().topRight()).x() >= around->width();
        if (!around->rect().contains(QRect(inWidget.mapTo(around, QPoint()), inWidget.size())))
            return true;
    }
    return false;
}

std::string Describe(const QWidget& inWidget)
{
    // Both values go in with one call, so a percent sign in the name is not taken for a
    // placeholder.
    return QString("%1 \"%2\"").arg(inWidget.objectName(), inWidget.property("text").toString()).toStdString();
}

} // namespace

UIControl UIWindow::operator[](const std::string& inID) const
{
    QWidget* visible = FindWidget(*mWindow, inID, true);
    return visible ? UIControl(*visible) : Hidden(inID);
}

UIControl UIWindow::Hidden(const std::string& inID) const
{
    // Also throws when the name belongs to a visible control alone.
    if (QWidget* hidden = FindWidget(*mWindow, inID, false))
        return UIControl(*hidden);
    throw std::logic_error("The window has no such control: " + inID);
}

bool UIWindow::Has(const std::string& inID) const
{
    // Visible or not, unlike the two lookups above.
    return mWindow->findChild<QWidget*>(QString::fromStdString(inID)) != nullptr;
}

void UIWindow::PressKey(Key inKey, Modifier inModifier) const
{
    static const std::map<Key, Qt::Key> kKeys{
        {Key::Return, Qt::Key_Return}, {Key::Escape, Qt::Key_Escape}, {Key::Space, Qt::Key_Space},
        {Key::Tab, Qt::Key_Tab},       {Key::Left, Qt::Key_Left},     {Key::Right, Qt::Key_Right},
        {Key::Up, Qt::Key_Up},         {Key::Down, Qt::Key_Down},     {Key::PageUp, Qt::Key_PageUp},
        {Key::Home, Qt::Key_Home},     {Key::End, Qt::Key_End}};

    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, inModifier == Modifier::Shift);
    modifiers.setFlag(Qt::ControlModifier, inModifier == Modifier::Control);
    // A key missing from the table makes at() throw, so a new Key needs an entry there.
    UserInput::PressKey(*mWindow, kKeys.at(inKey), modifiers);
}

void UIWindow::ClickCloseBox() const
{
    // Goes through the native window, as a click on the frame would, so the dialog gets a close
    // event that it may refuse. The handle exists only once the window has been shown.
    mWindow->windowHandle()->close();
}

bool UIWindow::IsOpen() const
{
    return mWindow->isVisible();
}

std::string UIWindow::Title() const
{
    return mWindow->windowTitle().toStdString();
}

RectT<int> UIWindow::Rect() const
{
    // A window has no parent to be measured in, so its position is on the screen.
    return UIControl(*mWindow).Rect();
}

std::string UIWindow::FocusedID() const
{
    const QWidget* widget = mWindow->focusWidget();
    // The focus may be on an inner part, such as a section's header, so this climbs to the nearest
    // widget that has a node. Without one the answer is empty.
    while (widget && !NodeOf(*widget))
        widget = widget->parentWidget();
    return widget ? widget->objectName().toStdString() : "";
}

bool UIWindow::ShowsSamplerCursor() const
{
    // The override cursor belongs to the whole application, not to this window, and is null when
    // none is set.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::CrossCursor;
}

Screenshot UIWindow::Grab() const
{
    return UserInput::Grab(*mWindow);
}

std::vector<std::string> UIWindow::FindLayoutFaults() const
{
    QWidgetList controls = mWindow->findChildren<QWidget*>();
    controls.removeIf([](const QWidget* inWidget) { return !inWidget->isVisible() || !IsControlOrSection(*inWidget); });

    std::vector<std::string> faults;
    for (const QWidget* control : std::as_const(controls))
    {
        if (IsTextCutOff(*control))
            faults.push_back(Describe(*control) + " cuts off its text");
        if (SticksOut(*control))
            faults.push_back(Describe(*control) + " sticks out");
        // Looks only at the controls before this one, so a pair is reported once: of A, B and C, B
        // is held against A, and C against A and B.
        for (const QWidget* other : controls.first(controls.indexOf(control)))
        {
            // Geometry is in the parent's coordinates, so only siblings can be compared.
            if (other->parent() == control->parent() && other->geometry().intersects(control->geometry()))
                faults.push_back(Describe(*control) + " overlaps " + Describe(*other));
        }
    }
    return faults;
}

} // namespace Testing
