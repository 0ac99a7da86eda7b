/*
 * Builds the dialog's controls, wires them to their handlers and closes the dialog again.
 * Initialize takes a snapshot of the settings, creates the controls, registers the transmit
 * output, starts the preview and restores the UI state last; the white-balance layout skips the
 * scroll area, sections, settings buttons and histograms. OK and Cancel both stop the transmit and
 * save the UI state, then note the outcome in the shared exchange before ending the dialog. The
 * post-close callback derives that outcome once more from the response.
 */
#include "KestrelSetupDialog.h"

#include "KestrelResources.h"
#include "UsageEvent.h"
#include "velacore/Diagnostics.h"

namespace Kestrel::Dialog {

using namespace velaui::ui;
using Response = UI_DialogViewContainer::Response;

namespace {

constexpr float kScrollAreaRightMargin = 10;

Ref<SubViewBuilder> BuildArchive(std::string_view inName)
{
    return std::make_shared<SubViewBuilder>(LoadXMLArchiveResource(inName));
}

} // namespace

KestrelSetupDialog::KestrelSetupDialog(std::string inViewName, velaui::penwork::SupplierInterface* inSupplier,
                                       UI_Node* inParent, DataExchangeRef inExchange, bool inLargeLayout,
                                       bool inWhiteBalanceMode)
    : UI_LoomViewBase(std::move(inViewName), inSupplier, inParent), mDataExchange(std::move(inExchange)),
      mLargeLayout(inLargeLayout), mWhiteBalanceMode(inWhiteBalanceMode)
{
}

KestrelSetupDialog::~KestrelSetupDialog()
{
    // A destructor is noexcept by default, so an exception leaving it would end the process. After
    // OK or Cancel this is a repeated call, which StopPreviewTransmit has to accept.
    try
    {
        StopPreviewTransmit();
    }
    catch (const std::exception& exception)
    {
        velacore::logging::LogException(exception, "Kestrel::Dialog::KestrelSetupDialog::~KestrelSetupDialog");
    }
}

velacore::utility::ModuleHandle KestrelSetupDialog::GetResourceModuleHandle() const
{
    return GetThisModuleHandle();
}

void KestrelSetupDialog::Initialize()
{
    // Comes before any control is wired, so the snapshot holds the settings as the dialog received
    // them.
    TakeCustomSettingsSnapshot();
    if (mWhiteBalanceMode)
    {
        // Without the pipeline popup the Legacy set counts as the active one, so the button goes
        // there.
        InitWhitePointButton(mLegacyControls, GetDialogControl<UI_PictureButton>("setWhitePointButton"));
    }
    else
    {
        InitScrollArea();
        InitSections();
    }

    Wire<UI_Button>("cancelButton", &KestrelSetupDialog::OnCancelButton);
    Wire<UI_Button>("okButton", &KestrelSetupDialog::OnOKButton);
    if (!mWhiteBalanceMode)
        InitSettingsButtons();
    InitScrubSlider();
    FindPreviewControls();
    if (!mWhiteBalanceMode)
    {
        SetLegacyDecodeControlsEnabled(true);
        InitHistograms();
    }
    RegisterTransmit();
    InitPreview();
    mScrubSlider->UI_GainKeyboardFocus();

    if (!mWhiteBalanceMode)
    {
        ApplyMonochromeRestrictions();
        UpdateTEBCheckboxState();
        RestoreUIState();
    }
}

void KestrelSetupDialog::InitScrollArea()
{
    const auto placeholder = GetDialogControl<UI_SubView>("scrollAreaSubViewID");
    RectT<float> scrollRect = placeholder->UI_GetLocalRectF(Coordinates::Parent);
    // Stretches the area to the right edge of the dialog less the margin. In a dialog 800 wide
    // with the area starting at 500, the width becomes 800 - 10 - 500 = 290.
    scrollRect.mWidth =
        GetView()->UI_GetLocalRectF(Coordinates::Parent).mWidth - kScrollAreaRightMargin - scrollRect.mLeft;
    placeholder->UI_Show(false);

    mScrollContentBuilder = BuildArchive("ParentScrollView");
    mScrollView = std::make_shared<UI_ScrollView>(mScrollContentBuilder->GetRootNode());
    mVPPVersionPopup = mScrollContentBuilder->GetControl<UI_Popup>("vppVersionPopup");
    mVPPVersionPopup->NotifyWhenChanged(Bind(&KestrelSetupDialog::OnVPPVersionPopupChanged));
    // The popup member has to be set by now, because ShowActiveTree below depends on it to tell
    // which tree is active.
    UpdateColorVersionPopup();

    mLegacyControls.mBuilder = BuildArchive("LegacyControls");
    mVPP2Controls.mBuilder = BuildArchive("VPP2Controls");
    SetupCallbacksForSectionViews();

    // The index is taken from the button but used in the placeholder's parent, so the layout must
    // keep both under the same parent.
    placeholder->UI_GetParentNode()->ChildInsert(GetDialogControl<UI_Button>("saveVMD")->UI_GetIndex() + 1,
                                                 mScrollView);
    mScrollView->UI_SetLocalRectF(scrollRect);

    const auto treePlace = mScrollContentBuilder->GetControl<UI_SubView>("kNestedControlsSubView");
    for (const ControlSet* tree : BothTrees())
    {
        // Both trees get the same place in the scrolled content, and ShowActiveTree decides
        // between them.
        tree->mBuilder->GetRootNode()->UI_SetLocalRectF(treePlace->UI_GetLocalRectF(Coordinates::Parent));
        mScrollView->GetContentView()->ChildPushBack(tree->mBuilder->GetRootNode());
    }
    ShowActiveTree();
}

// Needs the builders of both trees, which InitScrollArea creates.
void KestrelSetupDialog::InitSections()
{
    InitVPP2ColorSettingsSectionView();
    InitCurvesSectionView();
    InitDecodingSectionView();
    InitWhiteBalanceSectionView();
    InitLegacyColorSettingsSectionView();
    InitLiftGammaGainSectionView();
}

void KestrelSetupDialog::InitSettingsButtons()
{
    Wire<UI_Button>("saveVMD", &KestrelSetupDialog::OnSaveVMDButton);
    Wire<UI_Button>("reset", &KestrelSetupDialog::OnResetButton);
    Wire<UI_Button>("savePresetButton", &KestrelSetupDialog::OnSavePresetButton);

    mPresetPopup = Wire<UI_Popup>("presetPopup", &KestrelSetupDialog::OnPresetPopupChanged);
    PopulatePresetPopup();
    mTimecodePopup = Wire<UI_Popup>("TimecodePopup", &KestrelSetupDialog::OnTimecodePopupChanged);
    UpdateTimecodePopup();
}

/// The large layout shows each mode in a view of its own; the normal one has one view, and the choice.
void KestrelSetupDialog::InitHistograms()
{
    for (int mode = 0; mode < (mLargeLayout ? HistogramView::kModeCount : 1); ++mode)
    {
        // The first mode uses the bare IDs, which also serve the normal layout; the others get
        // "_1" to "_3".
        const std::string suffix = mode == 0 ? "" : '_' + std::to_string(mode);
        const auto radioGroup = GetDialogControl<UI_RadioGroup>(std::string(kHistogramRadioGroupID) + suffix);
        // In the large layout the group is hidden and never changes, so this index fixes the mode
        // of its view. It is set before the handler is bound.
        radioGroup->SetIndex(mode);
        radioGroup->UI_Show(!mLargeLayout);
        if (!mLargeLayout)
            radioGroup->NotifyWhenChanged(Bind(&KestrelSetupDialog::OnHistogramRadioGroupChanged));

        mHistogramViews.push_back(std::make_shared<HistogramView>(radioGroup));
        PlaceOver("kHistogramAreaSubViewID" + suffix, mHistogramViews.back());
    }
}

void KestrelSetupDialog::OnHistogramRadioGroupChanged()
{
    for (const auto& view : mHistogramViews)
        view->UI_Invalidate();
    // Only the normal layout binds this handler, so the front view is the only one there.
    mHistogramViews.front()->UI_UpdateNow();
}

void KestrelSetupDialog::PlaceOver(std::string_view inPlaceholderID, const UI_NodePtr& inView) const
{
    const auto placeholder = GetDialogControl<UI_Node>(inPlaceholderID);
    // The view goes to the end of the placeholder's own parent, so the rectangle in parent
    // coordinates fits it unchanged.
    inView->UI_SetLocalRectF(placeholder->UI_GetLocalRectF(Coordinates::Parent));
    placeholder->UI_GetParentNode()->ChildPushBack(inView);
}

void KestrelSetupDialog::OnOKButton()
{
    StopPreviewTransmit();
    SaveUIState();
    mDataExchange->mCancelled = false;
    SendUsageEvent(Settings());
    GetView()->EndDialog(Response::OK);
}

void KestrelSetupDialog::OnCancelButton()
{
    StopPreviewTransmit();
    SaveUIState();
    mDataExchange->mCancelled = true;
    GetView()->EndDialog(Response::Cancel);
}

void KestrelSetupDialog::SetupPostCloseCallback()
{
    // The callback captures the exchange and not the dialog, so it does not rely on the dialog
    // still existing. Any response other than OK counts as cancelled, even if neither button
    // handler ran.
    GetView()->SetPostCloseCallback([exchange = mDataExchange](Response inResponse) {
        exchange->mCancelled = inResponse != Response::OK;
        return !exchange->mCancelled;
    });
}

} // namespace Kestrel::Dialog
