// The three ways in which a slider and its number edit change a setting:
//  - a pair on its own;
//  - twins, a pair in each tree, of which the active tree's counts;
//  - applied pairs, whose whole group is written from the sliders at each change.
// Typing marks the settings as custom in applied pairs only.

#include "KestrelSetupDialog.h"

namespace Kestrel::Dialog {

SliderPair KestrelSetupDialog::WirePair(const ControlSet& inTree, const PairRow& inRow, Handler inOnSlider,
                                        Handler inOnNumberEdit)
{
    SliderPair pair(inRow, *inTree.mBuilder, Limits());
    pair.NotifyWhenChanged(Bind(inOnSlider), Bind(inOnNumberEdit));
    pair.Load(Settings());
    return pair;
}

void KestrelSetupDialog::OnPairSliderChanged(const SliderPair& inPair)
{
    MarkSettingsAsCustom();
    inPair.CopySliderToNumberEdit();
    inPair.Store(Settings());
    UpdatePreview();
}

void KestrelSetupDialog::OnPairNumberEditChanged(const SliderPair& inPair)
{
    inPair.SetField(Settings(), inPair.AcceptTypedValue());
    UpdatePreview();
}

void KestrelSetupDialog::OnTwinSliderChanged(TwinPair inPair)
{
    for (const ControlSet* tree : BothTrees())
        (tree->*inPair).CopySliderToNumberEdit();
    OnPairSliderChanged(ActiveControls().*inPair);
}

void KestrelSetupDialog::OnTwinNumberEditChanged(TwinPair inPair)
{
    const SliderPair& active = ActiveControls().*inPair;
    const float value = active.AcceptTypedValue();
    for (const ControlSet* tree : BothTrees())
        (tree->*inPair).mSlider->SetValue(value);
    active.SetField(Settings(), value);
    UpdatePreview();
}

/// The pair is a member of the dialog, so it is there for as long as the handlers run.
void KestrelSetupDialog::WireAppliedPair(SliderPair& outPair, const PairRow& inRow, ApplyFunction inApply)
{
    outPair = SliderPair(inRow, *mLegacyControls.mBuilder, Limits());
    outPair.NotifyWhenChanged(
        Bind([&outPair, inApply](KestrelSetupDialog& ioDialog) { ioDialog.OnSliderToNumberEdit(outPair, inApply); }),
        Bind([&outPair, inApply](KestrelSetupDialog& ioDialog) { ioDialog.OnNumberEditToSlider(outPair, inApply); }));
}

void KestrelSetupDialog::OnSliderToNumberEdit(const SliderPair& inPair, ApplyFunction inApply)
{
    MarkSettingsAsCustom();
    inPair.CopySliderToNumberEdit();
    (this->*inApply)(/*inLoad=*/false);
    UpdatePreview();
}

void KestrelSetupDialog::OnNumberEditToSlider(const SliderPair& inPair, ApplyFunction inApply)
{
    MarkSettingsAsCustom();
    inPair.mSlider->SetValue(inPair.mNumberEdit->GetValue());
    (this->*inApply)(/*inLoad=*/false);
    UpdatePreview();
}

} // namespace Kestrel::Dialog
