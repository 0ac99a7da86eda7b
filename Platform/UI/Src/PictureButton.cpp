/*
 * A button that shows a picture, which a function of the client supplies anew at each painting.
 * The node's setters write to the widget's fields and ask for a repaint; the widget then paints
 * its border, asks for the picture that suits its state and the monitor's scale, and draws it
 * centred. Clicks travel the other way, from the widget to the node's NotifyChanged.
 */
#include "NodeInternals.h"
#include "Surface.h"

#include "velaui/Controls.h"

#include <QAbstractButton>
#include <QStyleOption>
#include <QStylePainter>

#include <algorithm>

namespace velaui::controls {
namespace {

struct PictureScale
{
    qreal mFactor;
    std::string_view mSuffix;
};
// Must stay in ascending order, since ChooseScale takes the first that is large enough.
constexpr PictureScale kPictureScales[] = {{1, ""}, {1.5, "_AT_3TO2X"}, {2, "_AT_2X"}};

/// The smallest that need not be enlarged, else the largest.
const PictureScale& ChooseScale(qreal inMonitorScale)
{
    // The search leaves out the last entry, so that finding nothing yields that entry and not the
    // end. A monitor scale of 1.25 gets 1.5, and a scale of 3 gets 2.
    return *std::find_if(std::begin(kPictureScales), std::end(kPictureScales) - 1,
                         [&](const PictureScale& inScale) { return inScale.mFactor >= inMonitorScale; });
}

class PictureButtonWidget final : public QAbstractButton
{
public:
    // Has the widget repainted when the mouse enters or leaves, without which the border would lag
    // behind underMouse().
    PictureButtonWidget() { setAttribute(Qt::WA_Hover); }

    bool mBorderAlways = false;
    std::function<void(UI_PictureSupplyMessage&)> mSupply;

private:
    bool IsPressed() const { return isDown() || isChecked(); }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        if (mBorderAlways || IsPressed() || underMouse() || hasFocus())
        {
            QStyleOption option;
            option.initFrom(this);
            option.state.setFlag(QStyle::State_Sunken, IsPressed());
            painter.drawPrimitive(QStyle::PE_PanelButtonCommand, option);
        }
        // The client's function runs within Reaction, called on the spot, so that its exceptions
        // do not pass through the toolkit's painting.
        if (mSupply)
            detail::Reaction(*this, [&] { DrawPicture(painter); })();
    }

    void DrawPicture(QPainter& ioPainter) const
    {
        constexpr qreal kDisabledOpacity = 0.35;
        const PictureScale& scale = ChooseScale(devicePixelRatioF());
        UI_PictureSupplyMessage message(IsPressed(), scale.mSuffix);
        mSupply(message);
        if (!message.GetImage())
            return;

        const QImage& picture = static_cast<const detail::PixelImage&>(*message.GetImage()).mPixels;
        // In the widget's units: 48 pixels drawn for a scale of 2 take up 24. On a monitor at
        // 1.25, a picture for 1.5 is therefore shrunk, hence the smoothing.
        const QSize size = picture.size() / scale.mFactor;
        ioPainter.setOpacity(isEnabled() ? 1 : kDisabledOpacity);
        ioPainter.setRenderHint(QPainter::SmoothPixmapTransform);
        ioPainter.drawImage(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, rect()), picture);
    }
};

PictureButtonWidget& ButtonOf(const UI_PictureButton& inNode)
{
    return detail::WidgetOf<PictureButtonWidget>(inNode);
}

} // namespace

UI_PictureButton::UI_PictureButton() : UI_ControlView(detail::MakeWidget<PictureButtonWidget>())
{
    QObject::connect(&ButtonOf(*this), &QAbstractButton::clicked,
                     detail::Reaction(GetWidget(), [this] { NotifyChanged(); }));
}

bool UI_PictureButton::GetValue() const
{
    return ButtonOf(*this).isChecked();
}

void UI_PictureButton::SetValue(bool inOn)
{
    // The clicked signal comes from the user's clicks and not from setChecked, so a value set by
    // the program notifies nobody.
    ButtonOf(*this).setChecked(inOn);
    UI_Invalidate(); // The picture may depend on more than the value.
}

void UI_PictureButton::SetSpringLoaded(bool inSpringLoaded)
{
    // A spring-loaded button cannot stay checked: it looks pressed only while it is held down, and
    // its value reads as false.
    ButtonOf(*this).setCheckable(!inSpringLoaded);
}

void UI_PictureButton::SetDisplayBorderAlways(bool inAlways)
{
    ButtonOf(*this).mBorderAlways = inAlways;
    UI_Invalidate();
}

void UI_PictureButton::SetImageSupplyFunction(std::function<void(UI_PictureSupplyMessage&)> inFunction)
{
    ButtonOf(*this).mSupply = std::move(inFunction);
    UI_Invalidate();
}

} // namespace velaui::controls
