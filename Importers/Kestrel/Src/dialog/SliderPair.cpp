/*
 * Ties a slider and a number edit to one float of the settings record. Load moves the value from
 * record to slider to number edit, and Store writes the slider's value back. AcceptTypedValue goes
 * from number edit to slider but leaves the record alone, so its caller has to store the result.
 */
#include "SliderPair.h"

#include <cmath>

namespace Kestrel::Dialog {

using namespace velaui::controls;

SliderPair::SliderPair(const PairRow& inRow, const SubViewBuilder& inTree, const ImageProcessingLimits& inLimits)
    : mSlider(inTree.GetControl<UI_Slider>(inRow.mSliderID)),
      mNumberEdit(inTree.GetControl<UI_HotTextNumber>(inRow.mNumberEditID)), mRange(inLimits.*inRow.mRange),
      mField(inRow.mField), mShowsWholeNumbers(inRow.mShowsWholeNumbers)
{
    SetPairRange(*mSlider, *mNumberEdit, mRange.mMinimum, mRange.mMaximum);
}

void SliderPair::NotifyWhenChanged(ChangeHandler inOnSlider, ChangeHandler inOnNumberEdit) const
{
    mSlider->NotifyWhenChangedInteractively(std::move(inOnSlider));
    mNumberEdit->NotifyWhenChangedInteractively(std::move(inOnNumberEdit));
}

void SliderPair::SetEnabled(bool inEnabled) const
{
    mSlider->UI_SetEnabled(inEnabled);
    mNumberEdit->UI_SetEnabled(inEnabled);
}

void SliderPair::Load(const ImageSettings& inSettings) const
{
    mSlider->SetValue(GetField(inSettings));
    // Copied from the slider rather than the setting, so both controls show the same limited value
    // when the setting lies outside the range.
    CopySliderToNumberEdit();
}

void SliderPair::Store(ImageSettings& ioSettings) const
{
    SetField(ioSettings, static_cast<float>(mSlider->GetValue()));
}

void SliderPair::CopySliderToNumberEdit() const
{
    ShowInNumberEdit(mSlider->GetValue());
}

float SliderPair::AcceptTypedValue() const
{
    const auto typed = static_cast<float>(mNumberEdit->GetValue());
    const float value = mRange.Clamp(typed);
    mSlider->SetValue(value);
    // An accepted number is not rewritten, so the text stays as typed.
    if (value != typed)
        ShowInNumberEdit(value);
    return value;
}

void SliderPair::ShowInNumberEdit(double inValue) const
{
    // Truncation affects the display alone: a slider at 5600.7 shows 5600, yet Store still writes
    // 5600.7.
    mNumberEdit->SetValue(mShowsWholeNumbers ? std::trunc(inValue) : inValue);
}

void SetPairRange(UI_Slider& ioSlider, UI_HotTextNumber& ioNumberEdit, float inMinimum, float inMaximum)
{
    ioSlider.SetValueRange(inMinimum, inMaximum);
    ioNumberEdit.SetMinValue(inMinimum);
    ioNumberEdit.SetMaxValue(inMaximum);
}

} // namespace Kestrel::Dialog
