#include "NodeInternals.h"
#include "NumberEditWidget.h"
#include "SliderWidget.h"

namespace velaui::controls {

using detail::NumberEditWidget;
using detail::SliderWidget;
using detail::WidgetOf;

UI_Slider::UI_Slider() : UI_InteractiveControlView(detail::MakeWidget<SliderWidget>())
{
    auto& slider = WidgetOf<SliderWidget>(*this);
    slider.mOnUserChange = detail::Reaction(slider, [this] { NotifyChangedInteractively(); });
    slider.mOnCommit = detail::Reaction(slider, [this] { NotifyChanged(); });
}

double UI_Slider::GetValue() const
{
    return WidgetOf<SliderWidget>(*this).GetValue();
}

void UI_Slider::SetValue(double inValue)
{
    WidgetOf<SliderWidget>(*this).SetValue(inValue);
}

void UI_Slider::SetValueRange(double inMin, double inMax)
{
    WidgetOf<SliderWidget>(*this).SetRange(inMin, inMax);
}

void UI_Slider::SetLineSize(double inSize)
{
    WidgetOf<SliderWidget>(*this).mLineSize = inSize;
}

void UI_Slider::SetSnapToIntegralValues(bool inSnap)
{
    WidgetOf<SliderWidget>(*this).mIntegral = inSnap;
}

void UI_Slider::SetDrawTrackUseFullWidth(bool inFullWidth)
{
    WidgetOf<SliderWidget>(*this).mFullWidthTrack = inFullWidth;
    UI_Invalidate();
}

UI_HotTextNumber::UI_HotTextNumber() : UI_InteractiveControlView(detail::MakeWidget<NumberEditWidget>())
{
    auto& edit = WidgetOf<NumberEditWidget>(*this);
    edit.mOnUserChange = detail::Reaction(edit, [this] { NotifyChangedInteractively(); });
    edit.mOnCommit = detail::Reaction(edit, [this] { NotifyChanged(); });
}

double UI_HotTextNumber::GetValue() const
{
    return WidgetOf<NumberEditWidget>(*this).GetValue();
}

void UI_HotTextNumber::SetValue(double inValue)
{
    WidgetOf<NumberEditWidget>(*this).SetValue(inValue);
}

void UI_HotTextNumber::SetMinValue(double inMin)
{
    WidgetOf<NumberEditWidget>(*this).mLimits.mMin = inMin;
}

void UI_HotTextNumber::SetMaxValue(double inMax)
{
    WidgetOf<NumberEditWidget>(*this).mLimits.mMax = inMax;
}

} // namespace velaui::controls
