#pragma once

#include "ImageProcessingLimits.h"
#include "ImportOptions.h"
#include "SubViewBuilder.h"
#include "velaui/Controls.h"

namespace Kestrel::Dialog {

/// A float of the packed settings block, to which no pointer or reference may be bound.
struct FloatField
{
    float (*mGet)(const ImageSettings&);
    void (*mSet)(ImageSettings&, float);
};

#define KESTREL_FLOAT_FIELD(name)                                                                                      \
    (FloatField{[](const ImageSettings& inSettings) -> float { return inSettings.name; },                              \
                [](ImageSettings& ioSettings, float inValue) { ioSettings.name = inValue; }})

/// A row of a section's table: all that tells one pair from another.
struct PairRow
{
    std::string_view mSliderID;
    std::string_view mNumberEditID;
    FloatField mField;
    Range<float> ImageProcessingLimits::*mRange;
    bool mShowsWholeNumbers = false;
};

/// A slider and a number edit that show one setting. The record stays the only truth: a pair keeps no value.
class SliderPair
{
public:
    SliderPair() = default;
    /// Finds the controls in the tree and gives them the row's range.
    SliderPair(const PairRow& inRow, const SubViewBuilder& inTree, const ImageProcessingLimits& inLimits);

    void NotifyWhenChanged(velaui::controls::ChangeHandler inOnSlider,
                           velaui::controls::ChangeHandler inOnNumberEdit) const;
    void SetEnabled(bool inEnabled) const;

    float GetField(const ImageSettings& inSettings) const { return mField.mGet(inSettings); }
    void SetField(ImageSettings& ioSettings, float inValue) const { mField.mSet(ioSettings, inValue); }

    /// The slider takes the setting as far as its range allows, and the number edit follows.
    void Load(const ImageSettings& inSettings) const;
    /// The setting takes the slider's value.
    void Store(ImageSettings& ioSettings) const;

    void CopySliderToNumberEdit() const;
    /// Brings a typed value into the range, shows it in both controls and answers it.
    float AcceptTypedValue() const;

    Ref<velaui::controls::UI_Slider> mSlider;
    Ref<velaui::controls::UI_HotTextNumber> mNumberEdit;
    Range<float> mRange{};

private:
    void ShowInNumberEdit(double inValue) const;

    FloatField mField{};
    bool mShowsWholeNumbers = false;
};

/// Gives both controls the same range.
void SetPairRange(velaui::controls::UI_Slider& ioSlider, velaui::controls::UI_HotTextNumber& ioNumberEdit,
                  float inMinimum, float inMaximum);

} // namespace Kestrel::Dialog
