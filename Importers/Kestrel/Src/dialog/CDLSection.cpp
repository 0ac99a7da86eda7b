/*
 * Ties the slope, offset, power and saturation controls to the settings record, so that slider,
 * number edit and field show the same value. InitColorDecisionListSectionView has to run first,
 * because it fills the control references that the other methods dereference. After that a channel
 * edit writes its field, updates its twin control and calls UpdatePreview, while UpdateCDLControls
 * goes the other way, from record to controls. A Global slider has no field of its own: its place
 * is derived from its group's channels, and mGlobalLast keeps its position between moves.
 */
#include "KestrelSetupDialog.h"

namespace Kestrel::Dialog {
namespace {

using Self = KestrelSetupDialog;
using Ranges = ImageProcessingLimits;

// The rows follow the order of ColorChannel, because wireGroup uses kRed, kGreen and kBlue as
// indices into them. A row out of place would tie a slider to another colour's handler.
constexpr PairRow kSlopeRows[] = {
    {"kSlopeRedSlider", "kSlopeRedNumberEdit", KESTREL_FLOAT_FIELD(mCDLSlopeRed), &Ranges::mCDLSlope},
    {"kSlopeGreenSlider", "kSlopeGreenNumberEdit", KESTREL_FLOAT_FIELD(mCDLSlopeGreen), &Ranges::mCDLSlope},
    {"kSlopeBlueSlider", "kSlopeBlueNumberEdit", KESTREL_FLOAT_FIELD(mCDLSlopeBlue), &Ranges::mCDLSlope},
};

constexpr PairRow kOffsetRows[] = {
    {"kOffsetRedSlider", "kOffsetRedNumberEdit", KESTREL_FLOAT_FIELD(mCDLOffsetRed), &Ranges::mCDLOffset},
    {"kOffsetGreenSlider", "kOffsetGreenNumberEdit", KESTREL_FLOAT_FIELD(mCDLOffsetGreen), &Ranges::mCDLOffset},
    {"kOffsetBlueSlider", "kOffsetBlueNumberEdit", KESTREL_FLOAT_FIELD(mCDLOffsetBlue), &Ranges::mCDLOffset},
};

constexpr PairRow kPowerRows[] = {
    {"kPowerRedSlider", "kPowerRedNumberEdit", KESTREL_FLOAT_FIELD(mCDLPowerRed), &Ranges::mCDLPower},
    {"kPowerGreenSlider", "kPowerGreenNumberEdit", KESTREL_FLOAT_FIELD(mCDLPowerGreen), &Ranges::mCDLPower},
    {"kPowerBlueSlider", "kPowerBlueNumberEdit", KESTREL_FLOAT_FIELD(mCDLPowerBlue), &Ranges::mCDLPower},
};

constexpr PairRow kSaturationRow{"kCDLSaturationSlider", "kCDLSaturationNumberEdit",
                                 KESTREL_FLOAT_FIELD(mCDLSaturation), &Ranges::mSaturation};

/// From a value to its slider's position, and just so back.
float Reflect(const CDLGroup& inGroup, double inValue)
{
    const auto value = static_cast<float>(inValue);
    // In a reversed group a value of 1.2 sits at 2 - 1.2 = 0.8, and 0.8 read from the slider gives
    // 1.2 again. The value 1 stays where it is.
    return inGroup.mReversed ? 2 - value : value;
}

void ShowChannel(const CDLGroup& inGroup, const SliderPair& inChannel, float inValue)
{
    inChannel.mSlider->SetValue(Reflect(inGroup, inValue));
    // In a plain group the number edit repeats what the slider holds after SetValue, so the two
    // agree. A reversed slider holds the reflected position, so there the value itself is shown.
    inChannel.mNumberEdit->SetValue(inGroup.mReversed ? inValue : inChannel.mSlider->GetValue());
}

} // namespace

void KestrelSetupDialog::InitColorDecisionListSectionView()
{
    VPP2ControlSet& tree = mVPP2Controls;
    using Handlers = std::array<Handler, 3>;
    // The span's fixed extent of 3 makes a table with another number of rows fail to compile.
    const auto wireGroup = [&](CDLGroup& outGroup, std::string_view inGlobalID, std::span<const PairRow, 3> inRows,
                               Handler inOnGlobal, const Handlers& inOnSliders, const Handlers& inOnNumberEdits) {
        for (const ColorChannel channel : {kRed, kGreen, kBlue})
            outGroup.mChannels[channel] =
                WirePair(tree, inRows[channel], inOnSliders[channel], inOnNumberEdits[channel]);

        // The rows of one group all name the same limit, so red's range also serves the Global
        // slider. It is applied unreflected, so a reversed group needs limits that lie evenly
        // around 1, as 0 to 2 would.
        const Range<float>& range = outGroup.mChannels[kRed].mRange;
        outGroup.mGlobalSlider = tree.mBuilder->GetControl<UI_Slider>(inGlobalID);
        outGroup.mGlobalSlider->NotifyWhenChangedInteractively(Bind(inOnGlobal));
        outGroup.mGlobalSlider->SetValueRange(range.mMinimum, range.mMaximum);
    };

    // Has to be set before UpdateCDLControls runs below, since that places the sliders through
    // Reflect. Without it the power sliders would run the other way.
    tree.mCDLPower.mReversed = true;
    wireGroup(
        tree.mCDLPower, "kPowerGlobalSlider", kPowerRows, &Self::OnCDLPowerGlobalSliderChanged,
        {&Self::OnCDLPowerRedSliderChanged, &Self::OnCDLPowerGreenSliderChanged, &Self::OnCDLPowerBlueSliderChanged},
        {&Self::OnCDLPowerRedNumberEditChanged, &Self::OnCDLPowerGreenNumberEditChanged,
         &Self::OnCDLPowerBlueNumberEditChanged});
    wireGroup(
        tree.mCDLSlope, "kSlopeGlobalSlider", kSlopeRows, &Self::OnCDLSlopeGlobalSliderChanged,
        {&Self::OnCDLSlopeRedSliderChanged, &Self::OnCDLSlopeGreenSliderChanged, &Self::OnCDLSlopeBlueSliderChanged},
        {&Self::OnCDLSlopeRedNumberEditChanged, &Self::OnCDLSlopeGreenNumberEditChanged,
         &Self::OnCDLSlopeBlueNumberEditChanged});
    wireGroup(
        tree.mCDLOffset, "kOffsetGlobalSlider", kOffsetRows, &Self::OnCDLOffsetGlobalSliderChanged,
        {&Self::OnCDLOffsetRedSliderChanged, &Self::OnCDLOffsetGreenSliderChanged, &Self::OnCDLOffsetBlueSliderChanged},
        {&Self::OnCDLOffsetRedNumberEditChanged, &Self::OnCDLOffsetGreenNumberEditChanged,
         &Self::OnCDLOffsetBlueNumberEditChanged});

    tree.mCDLSaturation =
        WirePair(tree, kSaturationRow, &Self::OnCDLSaturationSliderChanged, &Self::OnCDLSaturationNumberEditChanged);
    tree.mCDLEnable = Wire<UI_Checkbox>(tree, "kCdlEnableLabelText", &Self::OnCDLEnableChanged);
    // Comes last because it uses the groups, the saturation pair and the checkbox, all of which
    // are wired above.
    UpdateCDLControls();
}

void KestrelSetupDialog::UpdateCDLControls()
{
    for (CDLGroup* group : mVPP2Controls.CDLGroups())
    {
        for (const SliderPair& channel : group->mChannels)
            ShowChannel(*group, channel, channel.GetField(Settings()));
        // Works from the record's fields, not from the channel sliders, and also resets
        // mGlobalLast, so the next Global move is measured from the newly loaded settings.
        SyncCDLGlobalSlider(*group);
    }
    mVPP2Controls.mCDLSaturation.Load(Settings());
    mVPP2Controls.mCDLEnable->SetValue(Settings().mCDLEnabled != 0);
    EnableCDLControls(Settings().mCDLEnabled != 0);
}

/// Only the sliders: values can be typed while the CDL is off.
void KestrelSetupDialog::EnableCDLControls(bool inEnabled)
{
    // The enable checkbox is left alone: if it were disabled too, the user could not switch the
    // CDL on again with it.
    for (const CDLGroup* group : mVPP2Controls.CDLGroups())
    {
        group->mGlobalSlider->UI_SetEnabled(inEnabled);
        for (const SliderPair& channel : group->mChannels)
            channel.mSlider->UI_SetEnabled(inEnabled);
    }
    mVPP2Controls.mCDLSaturation.mSlider->UI_SetEnabled(inEnabled);
}

/// Puts the Global slider at the average of the channels.
void KestrelSetupDialog::SyncCDLGlobalSlider(CDLGroup& ioGroup)
{
    const auto value = [&](ColorChannel inChannel) { return ioGroup.mChannels[inChannel].GetField(Settings()); };
    // Power values of 1.0, 1.2 and 1.4 average 1.2, which puts the reversed slider at 0.8. The
    // same average in the slope group puts its slider at 1.2.
    ioGroup.mGlobalSlider->SetValue(Reflect(ioGroup, (value(kGreen) + value(kRed) + value(kBlue)) / 3));
    // Read back from the slider instead of reusing the average, so that the next change is
    // measured from the position the slider really holds.
    ioGroup.mGlobalLast = static_cast<float>(ioGroup.mGlobalSlider->GetValue());
}

/// Moves the channels by as much as the slider has moved. It stays under the user's hand even when one of them
/// stops at the end of its range.
void KestrelSetupDialog::OnCDLGlobalSliderChanged(CDLGroup& ioGroup)
{
    MarkSettingsAsCustom();
    const auto position = static_cast<float>(ioGroup.mGlobalSlider->GetValue());
    // Both positions are turned into values before subtracting, which gives the change its right
    // sign. A slope slider going from 1.0 to 1.1 adds 0.1, while a power slider going from 0.8 to
    // 0.9 gives 1.1 - 1.2, so 0.1 is taken off.
    const float change = Reflect(ioGroup, position) - Reflect(ioGroup, ioGroup.mGlobalLast);
    for (const SliderPair& channel : ioGroup.mChannels)
    {
        // Each channel is limited on its own, so the distances between channels can shrink. With a
        // range that ends at 2, adding 0.3 to 1.9 and 1.5 gives 2.0 and 1.8, and taking 0.3 off
        // again gives 1.7 and 1.5.
        const float value = channel.mRange.Clamp(channel.GetField(Settings()) + change);
        channel.SetField(Settings(), value);
        ShowChannel(ioGroup, channel, value);
    }
    // The next move is measured from this one. Without this the distance already covered would be
    // added again at each step of a drag.
    ioGroup.mGlobalLast = position;
    UpdatePreview();
}

void KestrelSetupDialog::OnCDLChannelSliderChanged(CDLGroup& ioGroup, ColorChannel inChannel)
{
    MarkSettingsAsCustom();
    const SliderPair& channel = ioGroup.mChannels[inChannel];
    const float value = Reflect(ioGroup, channel.mSlider->GetValue());
    channel.mNumberEdit->SetValue(value);
    channel.SetField(Settings(), value);
    // Has to follow SetField, because the average is taken from the fields and would otherwise
    // still contain the channel's old value.
    SyncCDLGlobalSlider(ioGroup);
    UpdatePreview();
}

void KestrelSetupDialog::OnCDLChannelNumberEditChanged(CDLGroup& ioGroup, ColorChannel inChannel)
{
    const SliderPair& channel = ioGroup.mChannels[inChannel];
    // The number edit holds the value itself, in a reversed group too, so only the slider needs
    // Reflect. The typed number is limited before it reaches the record: with a range that ends at
    // 2, a typed 5 is stored as 2.
    const float value = channel.mRange.Clamp(static_cast<float>(channel.mNumberEdit->GetValue()));
    channel.SetField(Settings(), value);
    channel.mSlider->SetValue(Reflect(ioGroup, value));
    SyncCDLGlobalSlider(ioGroup);
    UpdatePreview();
}

void KestrelSetupDialog::OnCDLEnableChanged()
{
    // The checkbox belongs to the VPP2 tree. While that pipeline is not active the record's flag
    // is left as it is, but the steps below still run.
    if (IsVPP2Active())
        Settings().mCDLEnabled = mVPP2Controls.mCDLEnable->GetValue();
    MarkSettingsAsCustom();
    UpdatePreview();
    UpdateAllControls();
}

} // namespace Kestrel::Dialog
