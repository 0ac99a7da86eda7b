/*
 * Shows a collapsible section: a clickable header with a chevron, over a body that holds the
 * children. A click on the header goes to SetOpened, which updates the header and the body, has
 * PlaceWidget resize the section and then tells the callbacks. The node's opened flag decides the
 * state, and the header's checked state follows it.
 */
#include "NodeInternals.h"
#include "SectionWidget.h"
#include "Style.h"
#include "Surface.h"

#include "velaui/Containers.h"

namespace velaui {
namespace detail {
namespace {

constexpr int kChevronColumnWidth = 22;

class SectionHeader final : public QAbstractButton
{
public:
    explicit SectionHeader(QWidget* inSection) : QAbstractButton(inSection)
    {
        setCheckable(true);
        setChecked(true);
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DrawBox(painter, rect(), Grey::Header, hasFocus() ? Grey::Focus : Grey::Header);
        DrawChevron(painter, {kChevronColumnWidth / 2.0, height() / 2.0}, isChecked() ? Qt::DownArrow : Qt::RightArrow,
                    Grey::Text);

        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(ToQColor(Grey::Text));
        painter.drawText(rect().adjusted(kChevronColumnWidth, 0, 0, 0), Qt::AlignVCenter, text());
    }
};

} // namespace

// Of two sibling widgets the later one lies on top, so the header has to be created after the body
// to cover its upper edge. The order comes from the members' declaration in the class.
SectionWidget::SectionWidget() : mBody(new QWidget(this)), mHeader(new SectionHeader(this)) {}

void SectionWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawBox(painter, rect(), Grey::Panel, Grey::Panel);
}

} // namespace detail

namespace controls {

using detail::SectionWidget;
using detail::WidgetOf;

UI_SectionView::UI_SectionView(float inHeaderHeight)
    : UI_Node(detail::MakeWidget<SectionWidget>()), mHeaderHeight(inHeaderHeight)
{
    QObject::connect(WidgetOf<SectionWidget>(*this).mHeader, &QAbstractButton::clicked,
                     detail::Reaction(GetWidget(), [this] { SetOpened(!mOpened); }));
}

void UI_SectionView::SetOpened(bool inOpened)
{
    const SectionWidget& widget = WidgetOf<SectionWidget>(*this);
    if (std::exchange(mOpened, inOpened) == inOpened)
        return;
    // After a click the button has already toggled itself; a call from code relies on this line.
    // It emits no clicked signal, so SetOpened is not entered again.
    widget.mHeader->setChecked(inOpened);
    widget.mBody->setVisible(inOpened);
    PlaceWidget();

    const std::vector<Callback> callbacks = mCallbacks; // One of them may add another.
    for (const Callback& callback : callbacks)
        callback(*this);
}

void UI_SectionView::AddOpenedStateChangedCallback(Callback inCallback)
{
    mCallbacks.push_back(std::move(inCallback));
}

QWidget& UI_SectionView::GetChildArea() const
{
    return *WidgetOf<SectionWidget>(*this).mBody;
}

void UI_SectionView::PlaceWidget()
{
    SectionWidget& widget = WidgetOf<SectionWidget>(*this);
    const QRect opened = detail::ToQRectF(UI_GetLocalRectF(ui::Coordinates::Parent)).toRect();
    // The body keeps its full size while closed. The header is sized before the section, which
    // takes over its size when closed: 300 by 200 with a header of 20 shrinks to 300 by 20.
    widget.mBody->resize(opened.size());
    widget.mHeader->resize(opened.width(), qRound(mHeaderHeight));
    widget.setGeometry({opened.topLeft(), mOpened ? opened.size() : widget.mHeader->size()});
}

} // namespace controls
} // namespace velaui
