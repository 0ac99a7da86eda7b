/*
 * A popup menu on top of the toolkit's combo box. The node's own mValue is the selection that
 * counts; the box, which moves its selection by itself when items come and go, is set back to it
 * after such changes. Only a choice by the user notifies the client.
 */
#include "NodeInternals.h"

#include "velaui/Controls.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QWheelEvent>

namespace velaui::controls {
namespace {

constexpr int kItemsInSight = 20;
constexpr int kItemHeight = 20;

class PopupWidget final : public QComboBox
{
    /// The wheel scrolls the controls; it never changes one.
    void wheelEvent(QWheelEvent* inEvent) override { inEvent->ignore(); }
};

QComboBox& BoxOf(const UI_Popup& inPopup)
{
    return detail::WidgetOf<QComboBox>(inPopup);
}

/// Null for an index outside the items.
QStandardItem* FindItem(const UI_Popup& inPopup, UI_Popup::Index inIndex)
{
    if (inIndex < 0 || inIndex >= inPopup.Size())
        return nullptr;
    // The cast holds because a combo box has a QStandardItemModel unless it is given another
    // model.
    return static_cast<QStandardItemModel*>(BoxOf(inPopup).model())->item(static_cast<int>(inIndex));
}

} // namespace

UI_Popup::UI_Popup() : UI_ControlView(detail::MakeWidget<PopupWidget>())
{
    QComboBox& box = BoxOf(*this);
    // Focus by click and Tab, but not by the wheel, which a combo box would otherwise accept.
    box.setFocusPolicy(Qt::StrongFocus);
    box.setMaxVisibleItems(kItemsInSight);
    QObject::connect(&box, &QComboBox::activated, detail::Reaction(box, [this] {
        const Index chosen = BoxOf(*this).currentIndex();
        // The exchange comes first, so that mValue is up to date by the time the client is
        // notified. Choosing the same item again notifies only with mAlwaysNotify.
        if (std::exchange(mValue, chosen) != chosen || mAlwaysNotify)
            NotifyChanged();
    }));
}

UI_Popup::Index UI_Popup::GetValue() const
{
    detail::RequireApplication();
    return mValue;
}

void UI_Popup::SetValue(Index inIndex)
{
    mValue = FindItem(*this, inIndex) ? inIndex : kNoSelection;
    BoxOf(*this).setCurrentIndex(static_cast<int>(mValue));
}

UI_Popup::Index UI_Popup::Size() const
{
    return BoxOf(*this).count();
}

velacore::UTF16String UI_Popup::GetItemText(Index inIndex) const
{
    const QStandardItem* item = FindItem(*this, inIndex);
    return item ? item->text().toStdU16String() : velacore::UTF16String();
}

UI_Popup::Index UI_Popup::AddItem(velacore::UTF16View inText)
{
    const Index index = Size();
    BoxOf(*this).addItem(detail::ToQString(inText));
    FindItem(*this, index)->setSizeHint({0, kItemHeight});
    SetValue(mValue); // The box selects its first item by itself.
    return index;
}

bool UI_Popup::RemoveItem(Index inIndex)
{
    if (!FindItem(*this, inIndex))
        return false;
    BoxOf(*this).removeItem(static_cast<int>(inIndex));
    // Keeps the same item selected: with 3 selected, removing item 1 makes it 2, and removing item
    // 5 leaves it at 3. Removing the selected item leaves no selection.
    if (inIndex == mValue)
        SetValue(kNoSelection);
    else
        SetValue(inIndex < mValue ? mValue - 1 : mValue);
    return true;
}

void UI_Popup::DeleteAllItems()
{
    BoxOf(*this).clear();
    mValue = kNoSelection;
}

void UI_Popup::DisableItem(Index inIndex, bool inDisabled)
{
    // Affects the user's choice alone; SetValue still accepts a disabled item, and a selected one
    // stays selected.
    if (QStandardItem* item = FindItem(*this, inIndex))
        item->setEnabled(!inDisabled);
}

} // namespace velaui::controls
