/*
 * Shows a content view in an area that scrolls vertically. The content sits in a plain widget
 * inside the scroll area, and Update sizes both from the rectangle the content had at
 * construction.
 */
#include "NodeInternals.h"
#include "Surface.h"

#include "velaui/Containers.h"

#include <QScrollArea>
#include <QScrollBar>

namespace velaui::controls {
namespace {

constexpr float kBottomMargin = 8;

QScrollArea& AreaOf(const UI_ScrollView& inView)
{
    return detail::WidgetOf<QScrollArea>(inView);
}

} // namespace

// The content must not be null, as its rectangle is read at once.
UI_ScrollView::UI_ScrollView(velacore::IntrusivePtr<ui::UI_SubView> inContentView)
    : UI_Node(detail::MakeWidget<QScrollArea>()), mContentView(std::move(inContentView)),
      mContentRect(mContentView->UI_GetLocalRectF(ui::Coordinates::Own))
{
    QScrollArea& area = AreaOf(*this);
    area.setFrameShape(QFrame::NoFrame);
    area.setFocusPolicy(Qt::NoFocus);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); // So that folding sections never changes the width.
    // The area owns this widget, which GetChildArea returns; Update resizes it, so it has to exist
    // by then.
    area.setWidget(new QWidget);

    ChildPushBack(mContentView);
    Update();
}

RectT<float> UI_ScrollView::GetViewableRectF() const
{
    // Not the viewport's size, which is worked out only when the window is shown.
    const QScrollBar& bar = *AreaOf(*this).verticalScrollBar();
    const RectT<float> rect = UI_GetLocalRectF(ui::Coordinates::Own);
    // Scrolled down by 40, the visible part starts at 40 from the content's top.
    return {0, static_cast<float>(bar.value()), rect.mWidth - static_cast<float>(bar.sizeHint().width()), rect.mHeight};
}

void UI_ScrollView::Update()
{
    // Starts from the stored rectangle, so that the margin is added once however often this runs:
    // a height of 300 stays at 308.
    const RectT<float> rect{0, 0, mContentRect.mWidth, mContentRect.mHeight + kBottomMargin};
    mContentView->UI_SetLocalRectF(rect);
    GetChildArea().resize(detail::ToQRectF(rect).toRect().size());
}

QWidget& UI_ScrollView::GetChildArea() const
{
    return *AreaOf(*this).widget();
}

} // namespace velaui::controls
