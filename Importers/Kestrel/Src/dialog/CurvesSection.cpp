// The selected curve's ten values, each with a slider and a number edit, and the editor in which its points are
// dragged. The sliders always hold the whole curve: every edit goes through them into the record.

#include "KestrelSetupDialog.h"

namespace Kestrel::Dialog {
namespace {

constexpr int kPointCount = KestrelClient::Curve::kPoints;
constexpr int kValueCount = 2 * kPointCount;
// The steps for pushed points are a tenth of the room kept for each point. A point at the end of
// its range therefore leaves space for the ones it pushes: the first at 0.996 sends the second to
// 0.9961, where up to 0.997 is allowed.
constexpr float kRoomPerPoint = 0.001f;
constexpr float kPushStep = 0.0001f;
constexpr std::string_view kColorChannelPopupID = "kColorChannelPopupID";

struct CurveValueIDs
{
    std::string_view mSlider;
    std::string_view mNumberEdit;
};

/// In the order of the record's values.
constexpr CurveValueIDs kCurvePointControlIds[kValueCount] = {
    {"kShadows_X_Slider", "kShadowsXNumberEdit"},       {"kShadows_Y_Slider", "kShadowsYNumberEdit"},
    {"kDarks_X_Slider", "kDarksXNumberEdit"},           {"kDarks_Y_Slider", "kDarksYNumberEdit"},
    {"kMidtones_X_Slider", "kMidtonesXNumberEdit"},     {"kMidtones_Y_Slider", "kMidtonesYNumberEdit"},
    {"kLights_X_Slider", "kLightsXNumberEdit"},         {"kLights_Y_Slider", "kLightsYNumberEdit"},
    {"kHighlights_X_Slider", "kHighlightsXNumberEdit"}, {"kHighlights_Y_Slider", "kHighlightsYNumberEdit"},
};

// A curve's values alternate x and y, so point 3 has its x at index 6 and its y at 7.
constexpr int IndexOfX(int inPoint)
{
    return 2 * inPoint;
}

constexpr bool IsX(int inValueIndex)
{
    return inValueIndex % 2 == 0;
}

Ref<UI_Slider> GetSlider(const SubViewBuilder& inTree, int inValueIndex)
{
    return inTree.GetControl<UI_Slider>(kCurvePointControlIds[inValueIndex].mSlider);
}

Ref<UI_HotTextNumber> GetNumberEdit(const SubViewBuilder& inTree, int inValueIndex)
{
    return inTree.GetControl<UI_HotTextNumber>(kCurvePointControlIds[inValueIndex].mNumberEdit);
}

// inKind picks the column to search, slider or number edit. The IDs are the same in both trees, so
// the index holds for either. An ID that is not in the table gives kValueCount, one past the last
// row, so only messages from these controls may be passed in.
int FindValueIndex(const UI_ControlMessage& inMessage, std::string_view CurveValueIDs::*inKind)
{
    const auto* row = std::ranges::find(kCurvePointControlIds, inMessage.GetControl().UI_GetNodeID(), inKind);
    return static_cast<int>(row - kCurvePointControlIds);
}

/// Each x leaves room for the points on either side of it.
Range<float> GetValueRange(int inValueIndex)
{
    // For the x of the middle one of five points, index 4, there are two points on each side and
    // the range is 0.002 to 0.998. The first point gets 0 to 0.996. A y has no neighbours to allow
    // for and gets 0 to 1.
    const int pointsBelow = IsX(inValueIndex) ? inValueIndex / 2 : 0;
    const int pointsAbove = IsX(inValueIndex) ? kPointCount - 1 - pointsBelow : 0;
    return {static_cast<float>(pointsBelow) * kRoomPerPoint, 1 - static_cast<float>(pointsAbove) * kRoomPerPoint, 0};
}

void SetValueRange(const SubViewBuilder& inTree, int inValueIndex)
{
    const Range<float> range = GetValueRange(inValueIndex);
    SetPairRange(*GetSlider(inTree, inValueIndex), *GetNumberEdit(inTree, inValueIndex), range.mMinimum,
                 range.mMaximum);
}

/// Moves the points on one side (-1 below, 1 above) that the moved point has passed to just beyond it.
void PushNeighbours(const SubViewBuilder& inTree, int inMovedPoint, int inSide)
{
    // Taken from the slider, so it is the moved point's position after limiting, not the raw one
    // that was typed or dragged.
    const double x = GetSlider(inTree, IndexOfX(inMovedPoint))->GetValue();
    float pushed = 0;
    for (int point = inMovedPoint + inSide; point >= 0 && point < kPointCount; point += inSide)
    {
        const Ref<UI_Slider> slider = GetSlider(inTree, IndexOfX(point));
        // Pushed points are spread one step apart. If point 1 moves to 0.5 while points 2 and 3
        // are at 0.4 and 0.45, they go to 0.5001 and 0.5002, and a point 4 at 1 stays. Only
        // sliders move here: the record follows in UpdateCurveControls.
        if (inSide * (x - slider->GetValue()) > 0)
            slider->SetValue(x + inSide * static_cast<double>(++pushed * kPushStep));
    }
}

} // namespace

void KestrelSetupDialog::InitCurvesSectionView()
{
    mCurveEditorView = std::make_shared<CurveEditorView>(mDataExchange);
    // Set before the view is placed in the dialog, because a drag calls it without checking that
    // there is one.
    mCurveEditorView->SetPointMovedCallback(Bind(&KestrelSetupDialog::OnCurveEditorPointMoved));
    PlaceOver("kCurveEditorSubViewID", mCurveEditorView);
    mCurveRadioGroup = Wire<UI_RadioGroup>("kCurveEditorRadioGroupID", &KestrelSetupDialog::OnCurveRadioGroupChanged);

    // Both trees have these controls under the same IDs. Both are wired now, so the handlers can
    // work with whichever tree is active.
    for (const ControlSet* tree : BothTrees())
    {
        Wire<UI_Popup>(*tree, kColorChannelPopupID, &KestrelSetupDialog::OnColorChannelPopupChanged)->SetValue(0);
        for (int index = 0; index < kValueCount; ++index)
        {
            SetValueRange(*tree->mBuilder, index);
            GetSlider(*tree->mBuilder, index)
                ->NotifyWhenChangedInteractively(Bind(&KestrelSetupDialog::OnCurvePointSliderChanged));
            GetNumberEdit(*tree->mBuilder, index)
                ->NotifyWhenChangedInteractively(Bind(&KestrelSetupDialog::OnCurvePointNumberEditChanged));
        }
    }
    // Needs the popups, the radio group and the editor view, so it comes after all of them have
    // been set up.
    SyncCurveEditorChannel();
}

// Copies in one direction or the other: record to sliders when inFromSettings is true, sliders to
// record when it is false. Passing true after an edit would put the old values back over it. Only
// the active tree's controls are touched.
void KestrelSetupDialog::UpdateCurveControls(bool inFromSettings)
{
    const SubViewBuilder& tree = GetActiveSubViewBuilder();
    KestrelClient::Curve& curve = GetCurve(Settings(), tree.GetControl<UI_Popup>(kColorChannelPopupID)->GetValue());
    for (int index = 0; index < kValueCount; ++index)
    {
        const Ref<UI_Slider> slider = GetSlider(tree, index);
        if (inFromSettings)
            slider->SetValue(curve.mValues[index]);
        else
            curve.mValues[index] = static_cast<float>(slider->GetValue());
        // Takes the slider's value in both directions, so a number outside the range is replaced
        // by the limited one.
        GetNumberEdit(tree, index)->SetValue(slider->GetValue());
    }
    SyncCurveRadioGroupFromChannelPopup();
}

void KestrelSetupDialog::SyncCurveRadioGroupFromChannelPopup()
{
    mCurveRadioGroup->SetIndex(
        SelectedIndexOr(*GetActiveSubViewBuilder().GetControl<UI_Popup>(kColorChannelPopupID), 0));
    // The record has to be up to date by now, because the editor copies its points from there.
    // This is also how a dragged point gets its new place on screen.
    mCurveEditorView->UpdateCurvesFromSettings();
}

void KestrelSetupDialog::SyncCurveEditorChannel()
{
    UpdateCurveControls(/*inFromSettings=*/true);
    // The radio group has just been set from the popup by UpdateCurveControls. Read any earlier,
    // it could still name the previous channel.
    mCurveEditorView->SetChannel(mCurveRadioGroup->GetIndex());
}

void KestrelSetupDialog::OnColorChannelPopupChanged()
{
    const UI_Popup::Index channel = GetActiveSubViewBuilder().GetControl<UI_Popup>(kColorChannelPopupID)->GetValue();
    // The choice is copied to both trees, so that the other one shows the same channel when it
    // becomes active.
    for (const ControlSet* tree : BothTrees())
        tree->mBuilder->GetControl<UI_Popup>(kColorChannelPopupID)->SetValue(channel);
    SyncCurveEditorChannel();
}

void KestrelSetupDialog::OnCurveRadioGroupChanged()
{
    // The popup decides which curve is edited, and the sync below sets the radio group from it. If
    // the popup were not changed first, the user's click would be undone.
    GetActiveSubViewBuilder().GetControl<UI_Popup>(kColorChannelPopupID)->SetValue(mCurveRadioGroup->GetIndex());
    SyncCurveEditorChannel();
}

void KestrelSetupDialog::OnCurvePointSliderChanged(const UI_InteractiveControlChangedMessage& inMessage)
{
    OnCurvePointControlChanged(FindValueIndex(inMessage, &CurveValueIDs::mSlider));
}

void KestrelSetupDialog::OnCurvePointNumberEditChanged(const UI_InteractiveControlChangedMessage& inMessage)
{
    const SubViewBuilder& tree = GetActiveSubViewBuilder();
    const int index = FindValueIndex(inMessage, &CurveValueIDs::mNumberEdit);
    // The slider limits the typed number, and UpdateCurveControls then writes the result back: 1.5
    // typed for a y becomes 1 in the slider, the record and the number edit.
    GetSlider(tree, index)->SetValue(GetNumberEdit(tree, index)->GetValue());
    OnCurvePointControlChanged(index);
}

void KestrelSetupDialog::OnCurveEditorPointMoved(int /*inChannel*/, int inPoint, PointT<float> inPosition)
{
    if (inPoint < 0 || inPoint >= kPointCount)
        return;
    GetSlider(GetActiveSubViewBuilder(), IndexOfX(inPoint) + 1)->SetValue(inPosition.mY);
    GetSlider(GetActiveSubViewBuilder(), IndexOfX(inPoint))->SetValue(inPosition.mX);
    // Passing the x index makes the neighbours give way. The y set above is saved as well, since
    // UpdateCurveControls stores the whole curve and not just the value named here.
    OnCurvePointControlChanged(IndexOfX(inPoint));
}

/// The slider has already kept its value within its range.
void KestrelSetupDialog::OnCurvePointControlChanged(int inValueIndex)
{
    // Only a change of x can carry a point past its neighbours. They are pushed before the sliders
    // are copied into the record, so that their new places are stored in the same edit.
    if (IsX(inValueIndex))
        for (const int side : {-1, 1})
            PushNeighbours(GetActiveSubViewBuilder(), inValueIndex / 2, side);

    UpdateCurveControls(/*inFromSettings=*/false);
    MarkSettingsAsCustom();
    UpdatePreview();
}

} // namespace Kestrel::Dialog
