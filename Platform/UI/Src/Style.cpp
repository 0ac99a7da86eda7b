/*
 * Paints the application's controls in flat greys, on top of Qt's Fusion style. FlatStyle takes
 * over the parts it draws itself and hands everything else to the base style. Its drawing goes
 * through DrawBox, DrawMark and DrawChevron, which other widgets can share for the same look. The
 * skin version is read on each DrawBox call but only once for the application's font, so the
 * version should be set before InstallStyle runs.
 */
#include "Style.h"

#include "velaui/Skins.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolTip>

namespace velaui::detail {
namespace {

constexpr int kFontPixels = 11;
constexpr int kFontPixelsV7 = 12;
constexpr qreal kCornerRadiusV7 = 3;
constexpr qreal kMarkPenWidth = 1.5;
constexpr int kIndicatorSize = 14;
constexpr int kScrollBarWidth = 14;
constexpr int kScrollHandleInset = 3;
constexpr int kPopupTextInset = 5;
constexpr int kPopupArrowWidth = 18;

/// Anti-aliases while it lives, and leaves the painter as it found it.
class SmoothPainting
{
public:
    explicit SmoothPainting(QPainter& ioPainter) : mPainter(ioPainter)
    {
        // Saves the pen and brush along with the render hints, so code in the scope may change
        // them freely, even if it returns early.
        mPainter.save();
        mPainter.setRenderHint(QPainter::Antialiasing);
    }
    SmoothPainting(const SmoothPainting&) = delete;
    ~SmoothPainting() { mPainter.restore(); }

private:
    QPainter& mPainter;
};

// A pen 1 wide is centred on its outline. Moving the outline in by half a pixel puts the border on
// whole pixels inside the rectangle: an edge at 0 moves to 0.5 and covers 0 to 1.
QRectF InsideHairline(const QRectF& inRect)
{
    return inRect.adjusted(0.5, 0.5, -0.5, -0.5);
}

// Strokes an open line with round ends and joins, for ticks and chevrons alike.
void DrawMark(QPainter& ioPainter, const QPolygonF& inLine, Grey inGrey)
{
    const SmoothPainting smooth(ioPainter);
    ioPainter.setPen(QPen(ToQColor(inGrey), kMarkPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    ioPainter.drawPolyline(inLine);
}

bool Has(const QStyleOption& inOption, QStyle::StateFlag inFlag)
{
    return inOption.state.testFlag(inFlag);
}

// Disabled wins over focused, so a disabled control does not show the focus colour.
Grey BorderOf(const QStyleOption& inOption)
{
    if (!Has(inOption, QStyle::State_Enabled))
        return Grey::DisabledBorder;
    return Has(inOption, QStyle::State_HasFocus) ? Grey::Focus : Grey::Border;
}

Grey MarkOf(const QStyleOption& inOption)
{
    return Has(inOption, QStyle::State_Enabled) ? Grey::Text : Grey::DisabledText;
}

// Also draws the box of a popup, whose option is not a button's. The cast then gives null, hence
// the test before the features are read.
void DrawButton(QPainter& ioPainter, const QStyleOption& inOption)
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&inOption);
    Grey fill = Grey::Button;
    // The first match wins: disabled, then pressed or switched on, then under the mouse or the
    // default button. A pressed button under the mouse therefore gets the pressed fill.
    if (!Has(inOption, QStyle::State_Enabled))
        fill = Grey::Panel;
    else if (Has(inOption, QStyle::State_Sunken) || Has(inOption, QStyle::State_On))
        fill = Grey::Field;
    else if (Has(inOption, QStyle::State_MouseOver) || (button && button->features & QStyleOptionButton::DefaultButton))
        fill = Grey::Hover;
    DrawBox(ioPainter, inOption.rect, fill, BorderOf(inOption));
}

void DrawCheckbox(QPainter& ioPainter, const QStyleOption& inOption)
{
    // Given relative to the middle of the box, so that a translation to the centre places it at
    // any indicator size.
    static const QPolygonF kTick({{-3.5, 0}, {-1, 2.5}, {3.5, -3}});
    DrawBox(ioPainter, inOption.rect, Grey::Field, BorderOf(inOption));
    if (Has(inOption, QStyle::State_On))
        DrawMark(ioPainter, kTick.translated(QRectF(inOption.rect).center()), MarkOf(inOption));
}

void DrawRadioButton(QPainter& ioPainter, const QStyleOption& inOption)
{
    constexpr qreal kDotRadius = 3;
    // Covers both circles, and restores the painter on the early return for an unselected button
    // as well.
    const SmoothPainting smooth(ioPainter);
    ioPainter.setPen(ToQColor(BorderOf(inOption)));
    ioPainter.setBrush(ToQColor(Grey::Field));
    ioPainter.drawEllipse(InsideHairline(inOption.rect));
    if (!Has(inOption, QStyle::State_On))
        return;
    // The dot has no outline; with the border's pen it would grow beyond its radius.
    ioPainter.setPen(Qt::NoPen);
    ioPainter.setBrush(ToQColor(MarkOf(inOption)));
    ioPainter.drawEllipse(QRectF(inOption.rect).center(), kDotRadius, kDotRadius);
}

// Qt calls these overrides with options that describe a control's state and rectangle. The
// overridden rectangles and metrics feed both the drawing here and the base style, so the two
// agree on where the parts are.
class FlatStyle final : public QProxyStyle
{
public:
    FlatStyle() : QProxyStyle("fusion") {}

    void drawPrimitive(PrimitiveElement inElement, const QStyleOption* inOption, QPainter* ioPainter,
                       const QWidget* inWidget) const override
    {
        switch (inElement)
        {
        case PE_PanelButtonCommand:
            return DrawButton(*ioPainter, *inOption);
        case PE_IndicatorCheckBox:
            return DrawCheckbox(*ioPainter, *inOption);
        case PE_IndicatorRadioButton:
            return DrawRadioButton(*ioPainter, *inOption);
        case PE_PanelLineEdit:
            return DrawBox(*ioPainter, inOption->rect, Has(*inOption, State_Enabled) ? Grey::Field : Grey::Panel,
                           BorderOf(*inOption));
        // Drawing nothing here suppresses the base style's focus rectangle.
        case PE_FrameFocusRect: // The borders show the focus.
            return;
        default:
            QProxyStyle::drawPrimitive(inElement, inOption, ioPainter, inWidget);
        }
    }

    void drawControl(ControlElement inElement, const QStyleOption* inOption, QPainter* ioPainter,
                     const QWidget* inWidget) const override
    {
        const auto* popup = qstyleoption_cast<const QStyleOptionComboBox*>(inOption);
        // Only the label of a popup that can't be edited is drawn here. The cast also gives null
        // for a null option or one of another type.
        if (inElement != CE_ComboBoxLabel || !popup || popup->editable)
            return QProxyStyle::drawControl(inElement, inOption, ioPainter, inWidget);

        // The same rectangle as the layout uses, so the text stops short of the arrow. Text that
        // is too long loses its middle, which keeps both its start and its end readable.
        const QRect rect = subControlRect(CC_ComboBox, popup, SC_ComboBoxEditField, inWidget);
        ioPainter->setPen(ToQColor(MarkOf(*popup)));
        ioPainter->drawText(rect, Qt::AlignVCenter | Qt::TextSingleLine,
                            popup->fontMetrics.elidedText(popup->currentText, Qt::ElideMiddle, rect.width()));
    }

    void drawComplexControl(ComplexControl inControl, const QStyleOptionComplex* inOption, QPainter* ioPainter,
                            const QWidget* inWidget) const override
    {
        // Goes through the override below, so the popup's arrow is centred in the column reserved
        // for it.
        const auto part = [&](SubControl inPart) {
            return QRectF(subControlRect(inControl, inOption, inPart, inWidget));
        };
        if (inControl == CC_ComboBox)
        {
            DrawButton(*ioPainter, *inOption);
            DrawChevron(*ioPainter, part(SC_ComboBoxArrow).center(), Qt::DownArrow, MarkOf(*inOption));
        }
        else if (inControl == CC_ScrollBar)
        {
            const bool level = Has(*inOption, State_Horizontal);
            const Grey handle = Has(*inOption, State_MouseOver) ? Grey::Mark : Grey::Selection;
            ioPainter->fillRect(inOption->rect, ToQColor(Grey::Window));
            // The handle is 3 narrower on each side than its part, so a bar 14 wide shows a handle
            // 8 wide. Fill and border share one grey, which leaves no visible outline.
            DrawBox(*ioPainter, part(SC_ScrollBarSlider) - (QMarginsF() + kScrollHandleInset), handle, handle);
            DrawChevron(*ioPainter, part(SC_ScrollBarSubLine).center(), level ? Qt::LeftArrow : Qt::UpArrow,
                        Grey::Mark);
            DrawChevron(*ioPainter, part(SC_ScrollBarAddLine).center(), level ? Qt::RightArrow : Qt::DownArrow,
                        Grey::Mark);
        }
        else
            QProxyStyle::drawComplexControl(inControl, inOption, ioPainter, inWidget);
    }

    QRect subControlRect(ComplexControl inControl, const QStyleOptionComplex* inOption, SubControl inPart,
                         const QWidget* inWidget) const override
    {
        // In a popup 100 wide the text takes 5 to 82 and the arrow the last 18. The two must use
        // the same arrow width, or the text would run under the arrow.
        if (inControl == CC_ComboBox && inPart == SC_ComboBoxEditField)
            return inOption->rect.adjusted(kPopupTextInset, 0, -kPopupArrowWidth, 0);
        if (inControl == CC_ComboBox && inPart == SC_ComboBoxArrow)
            return inOption->rect.adjusted(inOption->rect.width() - kPopupArrowWidth, 0, 0, 0);
        return QProxyStyle::subControlRect(inControl, inOption, inPart, inWidget);
    }

    int pixelMetric(PixelMetric inMetric, const QStyleOption* inOption, const QWidget* inWidget) const override
    {
        switch (inMetric)
        {
        // Check boxes and radio buttons share one square size, which makes the radio button's
        // ellipse a circle.
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return kIndicatorSize;
        case PM_ScrollBarExtent:
            return kScrollBarWidth;
        default:
            return QProxyStyle::pixelMetric(inMetric, inOption, inWidget);
        }
    }

    int styleHint(StyleHint inHint, const QStyleOption* inOption, const QWidget* inWidget,
                  QStyleHintReturn* outData) const override
    {
        switch (inHint)
        {
        // With 0 the popup's list drops down as an ordinary list, dialog buttons carry no icons,
        // and disabled text is drawn without an offset second copy.
        case SH_ComboBox_Popup:
        case SH_DialogButtonBox_ButtonsHaveIcons:
        case SH_EtchDisabledText:
            return 0;
        default:
            return QProxyStyle::styleHint(inHint, inOption, inWidget, outData);
        }
    }
};

QPalette MakePalette()
{
    QPalette palette(ToQColor(Grey::Button), ToQColor(Grey::Window));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
    {
        palette.setColor(role, ToQColor(Grey::Text));
        // Must follow the line above, which sets the role for every colour group and would
        // overwrite the disabled grey.
        palette.setColor(QPalette::Disabled, role, ToQColor(Grey::DisabledText));
    }
    palette.setColor(QPalette::Base, ToQColor(Grey::Field));
    palette.setColor(QPalette::ToolTipBase, ToQColor(Grey::Field));
    palette.setColor(QPalette::Highlight, ToQColor(Grey::Selection));
    palette.setColor(QPalette::HighlightedText, ToQColor(Grey::BrightText));
    return palette;
}

} // namespace

void InstallStyle()
{
    // The application takes ownership of the style. It is set before the palette, because a change
    // of style can bring its own colours.
    QApplication::setStyle(new FlatStyle);
    QApplication::setPalette(MakePalette());
    QApplication::setFont(GetSkinFont());
    // Tooltips keep a palette of their own, which the application's does not reach.
    QToolTip::setPalette(MakePalette());
}

QFont GetSkinFont()
{
    QFont font("DejaVu Sans");
    font.setPixelSize(skins::IsRunningV7OrBeyond() ? kFontPixelsV7 : kFontPixels);
    font.setStyleStrategy(QFont::NoSubpixelAntialias); // No coloured fringes.
    return font;
}

QColor ToQColor(Grey inGrey)
{
    const int level = static_cast<int>(inGrey);
    return {level, level, level};
}

void DrawBox(QPainter& ioPainter, const QRectF& inRect, Grey inFill, Grey inBorder)
{
    // Before version 7 a radius of 0 gives square corners, which the mitre join keeps sharp.
    // Passing the same grey for fill and border gives a plain box.
    const qreal radius = skins::IsRunningV7OrBeyond() ? kCornerRadiusV7 : 0;
    const SmoothPainting smooth(ioPainter);
    ioPainter.setPen(QPen(ToQColor(inBorder), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    ioPainter.setBrush(ToQColor(inFill));
    ioPainter.drawRoundedRect(InsideHairline(inRect), radius, radius);
}

void DrawChevron(QPainter& ioPainter, const QPointF& inCenter, Qt::ArrowType inDirection, Grey inGrey)
{
    // Centred on the origin, so that turning it leaves its middle in place. The move to the centre
    // must come after the turn.
    static const QPolygonF kPointingDown({{-3, -1.5}, {0, 1.5}, {3, -1.5}});
    const qreal sign = inDirection == Qt::UpArrow || inDirection == Qt::LeftArrow ? -1 : 1;
    const bool sideways = inDirection == Qt::LeftArrow || inDirection == Qt::RightArrow;
    // The sideways matrix maps (x, y) to (sign * y, x). The tip at (0, 1.5) goes to (1.5, 0) for a
    // right arrow and to (-1.5, 0) for a left one. Up only flips y, and any other direction points
    // down.
    const QTransform turn = sideways ? QTransform(0, 1, sign, 0, 0, 0) : QTransform::fromScale(1, sign);
    DrawMark(ioPainter, turn.map(kPointingDown).translated(inCenter), inGrey);
}

} // namespace velaui::detail
