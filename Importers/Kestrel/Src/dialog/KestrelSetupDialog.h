/*
 * Declares the dialog that edits a clip's import options in place. Its controls live in the dialog
 * layout, in a scroll area and in two parallel trees, Legacy and VPP2, of which the pipeline popup
 * makes one active. A control's notification reaches a handler without arguments, which reads the
 * active tree or a fixed pair, writes the record through Options or Settings and asks for a new
 * preview. Initialize has to build the scroll area before the sections, since these look up their
 * controls in the trees.
 */
#pragma once

#include "ControlSets.h"
#include "CurveEditorView.h"
#include "DataExchange.h"
#include "HistogramView.h"
#include "HostServices.h"
#include "PreviewSubView.h"
#include "velacore/Threads.h"
#include "velaloomfactory/LoomView.h"
#include "velaui/Binding.h"
#include "velaui/ImageCache.h"

namespace Kestrel::Dialog {

/// The source-settings dialog. Each handler writes the exchange's record and renders the preview from it; when the
/// record changes as a whole, UpdateAllControls brings the controls back into line. Only the transmit output
/// leaves the UI thread.
class KestrelSetupDialog final : public velaloomfactory::UI_LoomViewBase
{
public:
    // Only stores its arguments. No control exists until Initialize has run, so members that look
    // up controls must not be called before.
    KestrelSetupDialog(std::string inViewName, velaui::penwork::SupplierInterface* inSupplier,
                       velaui::ui::UI_Node* inParent, DataExchangeRef inExchange, bool inLargeLayout,
                       bool inWhiteBalanceMode);
    ~KestrelSetupDialog() override;

private:
    using Handler = void (KestrelSetupDialog::*)();
    using ApplyFunction = void (KestrelSetupDialog::*)(bool inLoad);
    using TwinPair = SliderPair ControlSet::*;
    // Only declared here, so code that needs its members must first see the definition.
    class MouseCapture;

    // A const member function still gets a writable reference, because the record belongs to the
    // exchange and not to the dialog. A const handler can therefore change the settings.
    ImportOptions& Options() const { return mDataExchange->mImportOptions; }
    // The image settings are part of the import options, so a write through this reference is a
    // write to the same record.
    ImageSettings& Settings() const { return Options().mImageSettings; }
    const ImageProcessingLimits& Limits() const { return mDataExchange->mLimits; }
    const KestrelClient::ZenoR3FileClient& ClipInfo() const { return mDataExchange->mClipInfo; }

    /// The active tree is the one that the pipeline popup shows; without that popup, the Legacy set.
    bool IsVPP2Active() const { return mVPPVersionPopup && mVPPVersionPopup->GetValue() == kPipelineVPP2; }
    // Reads the popup on each call, so the result may differ before and after a pipeline change.
    // Do not hold on to the reference across one.
    ControlSet& ActiveControls() { return *BothTrees()[IsVPP2Active() ? 1 : 0]; }
    // The order matters: ActiveControls takes index 0 for Legacy and 1 for VPP2.
    std::array<ControlSet*, 2> BothTrees() { return {&mLegacyControls, &mVPP2Controls}; }
    // Dereferences the builder of the active set, so it may be called only after InitScrollArea
    // has created the trees. The white-balance layout skips that step.
    const SubViewBuilder& GetActiveSubViewBuilder() { return *ActiveControls().mBuilder; }

    // Searches the dialog's own layout. Controls inside the scroll area or a tree are reached
    // through their builders instead.
    template <class Control>
    Ref<Control> GetDialogControl(std::string_view inID) const
    {
        return CastNode<Control>(GetUINodePtr(inID).get());
    }

    // Accepts member functions of other signatures too, such as the curve handlers that take the
    // message, which the Handler type of Wire rules out.
    template <class Function>
    auto Bind(Function inFunction)
    {
        return velaui::ui::BindMessageFunction(this, inFunction);
    }

    /// Finds a control of the layout, or of a tree, and binds its handler.
    template <class Control>
    Ref<Control> Wire(std::string_view inID, Handler inHandler)
    {
        const Ref<Control> control = GetDialogControl<Control>(inID);
        control->NotifyWhenChanged(Bind(inHandler));
        return control;
    }

    // Binds one tree only, so a control present in both needs a call for each. Interactive
    // changes, such as those of the blend slider, need a separate NotifyWhenChangedInteractively.
    // The control is returned so that the caller can set its first value.
    template <class Control>
    Ref<Control> Wire(const ControlSet& inTree, std::string_view inID, Handler inHandler)
    {
        const Ref<Control> control = inTree.mBuilder->GetControl<Control>(inID);
        control->NotifyWhenChanged(Bind(inHandler));
        return control;
    }

    // KestrelSetupDialog.cpp
    void Initialize() override;
    void SetupPostCloseCallback() override;
    velacore::utility::ModuleHandle GetResourceModuleHandle() const override;
    // Creates the trees and their builders, on which InitSections and GetActiveSubViewBuilder
    // depend.
    void InitScrollArea();
    void InitSections();
    void InitSettingsButtons();
    void InitHistograms();
    // The placeholder stays where it is; the view is added to the same parent with the same
    // rectangle.
    void PlaceOver(std::string_view inPlaceholderID, const velaui::ui::UI_NodePtr& inView) const;
    void OnOKButton();
    void OnCancelButton();
    void OnHistogramRadioGroupChanged();

    // SectionViews.cpp
    void SetupCallbacksForSectionViews();
    void RelayoutSectionViews();
    void ShowActiveTree();

    // Pairs.cpp
    SliderPair WirePair(const ControlSet& inTree, const PairRow& inRow, Handler inOnSlider, Handler inOnNumberEdit);
    void WireAppliedPair(SliderPair& outPair, const PairRow& inRow, ApplyFunction inApply);
    // Takes the pair itself, for controls whose owning set is known beforehand. The twin handlers
    // below serve pairs that belong to both trees.
    void OnPairSliderChanged(const SliderPair& inPair);
    void OnPairNumberEditChanged(const SliderPair& inPair);
    // Takes a pointer to a member of ControlSet rather than a pair, so that one handler can name
    // the same pair in either tree.
    void OnTwinSliderChanged(TwinPair inPair);
    void OnTwinNumberEditChanged(TwinPair inPair);
    void OnSliderToNumberEdit(const SliderPair& inPair, ApplyFunction inApply);
    void OnNumberEditToSlider(const SliderPair& inPair, ApplyFunction inApply);

    // Refresh.cpp
    void UpdateAllControls();
    void UpdateVPP2Controls();
    void UpdateLegacyControls();
    void MarkSettingsAsCustom();
    // Initialize calls this after the sections are set up, so that the controls it restricts
    // exist.
    void ApplyMonochromeRestrictions();
    void UpdateTEBCheckboxState();
    void SetLegacyDecodeControlsEnabled(bool inEnabled);

    // TopLevelPopups.cpp
    void UpdateTimecodePopup();
    void UpdateColorVersionPopup();
    void SelectPipeline(PipelineItem inItem);
    void OnTimecodePopupChanged();
    void OnVPPVersionPopupChanged();

    // Preview.cpp
    void InitScrubSlider();
    // Initialize calls this before InitPreview, so the controls are known by the time the preview
    // starts.
    void FindPreviewControls();
    void InitPreview();
    // Renders from the record and not from the controls, so a handler has to store its new value
    // before calling this.
    void UpdatePreview();
    void UpdateHistograms();
    std::uint64_t GetCurrentFrame() const;
    void OnScrubSliderChanged();

    // Transmit.cpp
    void RegisterTransmit();
    void HandOffToTransmit(std::uint64_t inFrame, const ImportOptions& inOptions);
    // Both buttons and the destructor call this, so a second call has to do no harm.
    void StopPreviewTransmit();
    // A static member has no object of its own, so whatever it needs from the dialog has to come
    // through inContext.
    static void OnTransmitRequest(void* inContext);

    // WhitePointPicker.cpp
    void InitWhitePointButton(ControlSet& ioTree, Ref<UI_PictureButton> inButton);
    void OnSetWhitePointButton();
    void OnWhitePointButtonPictureSupply(UI_PictureSupplyMessage& ioMessage);
    velaui::penwork::ImagePtr LoadIconImage(const std::string& inName);
    bool OnPreviewMouseEvent();
    bool DoKeyboardEvent(const velaui::ui::KeyboardEvent& inEvent) override;
    void DisarmPickers();
    void SampleWhitePoint(PointT<float> inPoint);

    // DecodingSection.cpp
    void InitDecodingSectionView();
    void UpdateDecodingControls();
    void UpdateDebayerDetailPopup();
    void UpdateHDRTrackPopup();
    void UpdateHDRBlendControls();
    void KeepBlendOfRecord();
    // The common end of the slider and number edit handlers: it stores the blend, keeps it for its
    // mode, shows it and renders. It does not limit the value, so the caller has to pass one
    // within range.
    void SetHDRBlend(float inBlend);
    void OnUseCameraOrientationChanged();
    void OnSelectTrackPopupChanged();
    void OnBlendSliderChanged();
    void OnBlendNumberEditChanged();
    void OnDebayerDetailPopupChanged();

    // WhiteBalanceSection.cpp
    void InitWhiteBalanceSectionView();
    void InitWhiteBalanceControls(ControlSet& ioTree);
    // Wire takes handlers without arguments, so each control needs a named function that supplies
    // its pair. Kelvin and tint exist in both trees and go through the twin handlers.
    void OnKelvinSliderChanged() { OnTwinSliderChanged(&ControlSet::mKelvin); }
    void OnKelvinNumberEditChanged() { OnTwinNumberEditChanged(&ControlSet::mKelvin); }
    void OnTintSliderChanged() { OnTwinSliderChanged(&ControlSet::mTint); }
    void OnTintNumberEditChanged() { OnTwinNumberEditChanged(&ControlSet::mTint); }
    // Names the Legacy set directly, so it works on that pair whichever tree is active.
    void OnSaturationSliderChanged() { OnPairSliderChanged(mLegacyControls.mSaturation); }
    void OnSaturationNumberEditChanged() { OnPairNumberEditChanged(mLegacyControls.mSaturation); }

    // SharedColorControls.cpp
    void InitSharedColorControls(ControlSet& ioTree, std::string_view inNoiseReductionID, const PairRow& inExposure);
    void UpdateISOPopup();
    void ApplyColorSpaceFromPopups();
    void ApplyGammaCurveFromPopups();
    void OnISOPopupChanged();
    void OnColorSpacePopupChanged();
    void OnGammaCurvePopupChanged();
    void OnNoiseReductionCheckboxChanged();
    // Exposure and contrast are members of both sets, hence the twin handlers again.
    void OnExposureSliderChanged() { OnTwinSliderChanged(&ControlSet::mExposure); }
    void OnExposureNumberEditChanged() { OnTwinNumberEditChanged(&ControlSet::mExposure); }
    void OnContrastSliderChanged() { OnTwinSliderChanged(&ControlSet::mContrast); }
    void OnContrastNumberEditChanged() { OnTwinNumberEditChanged(&ControlSet::mContrast); }

    // LegacyColorSection.cpp
    void InitLegacyColorSettingsSectionView();
    void UpdateGammaCurvePopup();
    void UpdateColorSpacePopup();
    void UpdateLegacyControlStates();
    void UpdateChromaDenoisePopup();
    void UpdateOLPFCompensationPopup();
    // Has the signature of ApplyFunction, as ApplyLiftGammaGain does, so that it can be passed
    // along with a slider pair.
    void ApplyLegacyRGBGains(bool inLoad);
    KestrelClient::ColorVersion GetChosenLegacyVersion() const;
    void OnColorVersionPopupChanged();
    void OnChromaDenoisePopupChanged();
    void OnOLPFCompensationPopupChanged();
    // This and the forwarders after it are bound to pairs of the Legacy set, so they must not be
    // wired to controls of the VPP2 tree.
    void OnBrightnessSliderChanged() { OnPairSliderChanged(mLegacyControls.mBrightness); }
    void OnBrightnessNumberEditChanged() { OnPairNumberEditChanged(mLegacyControls.mBrightness); }
    void OnHighlightSliderChanged() { OnPairSliderChanged(mLegacyControls.mHighlight); }
    void OnHighlightNumberEditChanged() { OnPairNumberEditChanged(mLegacyControls.mHighlight); }
    void OnShadowSliderChanged() { OnPairSliderChanged(mLegacyControls.mShadow); }
    void OnShadowNumberEditChanged() { OnPairNumberEditChanged(mLegacyControls.mShadow); }
    void OnFLEXSliderChanged() { OnPairSliderChanged(mLegacyControls.mFLEX); }
    void OnFLEXNumberEditChanged() { OnPairNumberEditChanged(mLegacyControls.mFLEX); }

    // LiftGammaGainSection.cpp
    void InitLiftGammaGainSectionView();
    void InitLGGSliderNumberEdit(SliderPair& outPair, const PairRow& inRow);
    void ApplyLiftGammaGain(bool inLoad);

    // VPP2ColorSection.cpp
    void InitVPP2ColorSettingsSectionView();
    void UpdateVPP2ColorSpacePopups();
    void UpdateVPP2GammaCurvePopups();
    void UpdateOutputToneMapPopup();
    void UpdateHighlightRolloffPopup();
    void OnOutputToneMapPopupChanged();
    void OnHighlightRolloffPopupChanged();

    // CreativeLUTSection.cpp
    void PopulateCreativeLUTPopup();
    std::optional<velacore::UTF16String> GetSidecarLUTName() const;
    void SelectSidecarLUT();
    void OnCreativeLUTPopupChanged();
    void ShowWhetherLUTIsDropped(bool inIsDropped);

    // CDLSection.cpp
    void InitColorDecisionListSectionView();
    void UpdateCDLControls();
    void EnableCDLControls(bool inEnabled);
    void SyncCDLGlobalSlider(CDLGroup& ioGroup);
    // These three handlers do the work for slope, offset and power alike. The group and channel
    // come from the 21 forwarders below, seven for each group: a global slider, three channel
    // sliders and three number edits. The global slider has no number edit.
    void OnCDLGlobalSliderChanged(CDLGroup& ioGroup);
    void OnCDLChannelSliderChanged(CDLGroup& ioGroup, ColorChannel inChannel);
    void OnCDLChannelNumberEditChanged(CDLGroup& ioGroup, ColorChannel inChannel);
    void OnCDLEnableChanged();
    // This saturation is an ordinary pair without channels, so it uses the pair handlers and not
    // those of the groups.
    void OnCDLSaturationSliderChanged() { OnPairSliderChanged(mVPP2Controls.mCDLSaturation); }
    void OnCDLSaturationNumberEditChanged() { OnPairNumberEditChanged(mVPP2Controls.mCDLSaturation); }
    // A forwarder must name the same group and channel as the control it is wired to; a mismatch
    // compiles and quietly edits another value.
    void OnCDLSlopeGlobalSliderChanged() { OnCDLGlobalSliderChanged(mVPP2Controls.mCDLSlope); }
    void OnCDLSlopeRedSliderChanged() { OnCDLChannelSliderChanged(mVPP2Controls.mCDLSlope, kRed); }
    void OnCDLSlopeGreenSliderChanged() { OnCDLChannelSliderChanged(mVPP2Controls.mCDLSlope, kGreen); }
    void OnCDLSlopeBlueSliderChanged() { OnCDLChannelSliderChanged(mVPP2Controls.mCDLSlope, kBlue); }
    void OnCDLSlopeRedNumberEditChanged() { OnCDLChannelNumberEditChanged(mVPP2Controls.mCDLSlope, kRed); }
    void OnCDLSlopeGreenNumberEditChanged() { OnCDLChannelNumberEditChanged(mVPP2Controls.mCDLSlope, kGreen); }
    void OnCDLSlopeBlueNumberEditChanged() { OnCDLChannelNumberEditChanged(mVPP2Controls.mCDLSlope, kBlue); }
    void OnCDLOffsetGlobalSliderChanged() { OnCDLGlobalSliderChanged(mVPP2Controls.mCDLOffset); }
    void OnCDLOffsetRedSliderChanged() { OnCDLChannelSliderChanged(mVPP2Controls.mCDLOffset, kRed); }
    void OnCDLOffsetGreenSliderChanged() { OnCDLChannelSliderChanged(mVPP2Controls.mCDLOffset, kGreen); }
    void OnCDLOffsetBlueSliderChanged() { OnCDLChannelSliderChanged(mVPP2Controls.mCDLOffset, kBlue); }
    void OnCDLOffsetRedNumberEditChanged() { OnCDLChannelNumberEditChanged(mVPP2Controls.mCDLOffset, kRed); }
    void OnCDLOffsetGreenNumberEditChanged() { OnCDLChannelNumberEditChanged(mVPP2Controls.mCDLOffset, kGreen); }
    void OnCDLOffsetBlueNumberEditChanged() { OnCDLChannelNumberEditChanged(mVPP2Controls.mCDLOffset, kBlue); }
    void OnCDLPowerGlobalSliderChanged() { OnCDLGlobalSliderChanged(mVPP2Controls.mCDLPower); }
    void OnCDLPowerRedSliderChanged() { OnCDLChannelSliderChanged(mVPP2Controls.mCDLPower, kRed); }
    void OnCDLPowerGreenSliderChanged() { OnCDLChannelSliderChanged(mVPP2Controls.mCDLPower, kGreen); }
    void OnCDLPowerBlueSliderChanged() { OnCDLChannelSliderChanged(mVPP2Controls.mCDLPower, kBlue); }
    void OnCDLPowerRedNumberEditChanged() { OnCDLChannelNumberEditChanged(mVPP2Controls.mCDLPower, kRed); }
    void OnCDLPowerGreenNumberEditChanged() { OnCDLChannelNumberEditChanged(mVPP2Controls.mCDLPower, kGreen); }
    void OnCDLPowerBlueNumberEditChanged() { OnCDLChannelNumberEditChanged(mVPP2Controls.mCDLPower, kBlue); }

    // CurvesSection.cpp
    void InitCurvesSectionView();
    void UpdateCurveControls(bool inFromSettings);
    void SyncCurveRadioGroupFromChannelPopup();
    void SyncCurveEditorChannel();
    void OnColorChannelPopupChanged();
    void OnCurveRadioGroupChanged();
    // Takes the message, unlike the handlers above, so it does not fit Wire and has to be bound
    // through Bind.
    void OnCurvePointSliderChanged(const UI_InteractiveControlChangedMessage& inMessage);
    void OnCurvePointNumberEditChanged(const UI_InteractiveControlChangedMessage& inMessage);
    void OnCurveEditorPointMoved(int inChannel, int inPoint, PointT<float> inPosition);
    void OnCurvePointControlChanged(int inValueIndex);

    // Presets.cpp
    void PopulatePresetPopup();
    void SelectCurrentPresetInPopup();
    UI_Popup::Index FindCurrentPresetItem() const;
    velacore::UTF16String GetPresetPath(velacore::UTF16View inName) const;
    bool ReadPresetFile(velacore::UTF16View inPath, bool inValidateOnly);
    void ReportUnusablePreset(velacore::UTF16View inName);
    bool WritePresetFile(const velacore::UTF16String& inPath) const;
    // Initialize calls this first, before any handler can change the record.
    void TakeCustomSettingsSnapshot();
    void OnPresetPopupChanged();
    void OnSavePresetButton();

    // SidecarButtons.cpp
    void OnResetButton();
    void OnSaveVMDButton();

    // UIState.cpp
    void SaveUIState() const;
    // The last step of Initialize, when the controls and histograms it may act on exist.
    void RestoreUIState();

    // The pointer is fixed for the life of the dialog, but the record behind it stays writable.
    // The post-close callback holds a copy of its own.
    const DataExchangeRef mDataExchange;
    // Chooses between one histogram view with a visible mode choice and four views with one fixed
    // mode each.
    const bool mLargeLayout;
    const bool mWhiteBalanceMode; ///< That layout has only the preview, the scrub slider and a picker.

    // InitScrollArea fills this and the builder below, so both stay empty in the white-balance
    // layout.
    Ref<UI_ScrollView> mScrollView;
    Ref<SubViewBuilder> mScrollContentBuilder;
    // Both sets exist for the whole life of the dialog, which keeps the pointers from BothTrees
    // valid. What they refer to is created later, by InitScrollArea and the sections.
    LegacyControlSet mLegacyControls;
    VPP2ControlSet mVPP2Controls;
    // An empty mVPPVersionPopup has a meaning: IsVPP2Active tests it and then reports the Legacy
    // set.
    Ref<UI_Popup> mVPPVersionPopup, mPresetPopup, mTimecodePopup;
    Ref<UI_Slider> mScrubSlider;
    Ref<UI_StaticImage> mPreviewImage;
    Ref<UI_StaticText> mTimecodeStatic;
    Ref<UI_RadioGroup> mCurveRadioGroup;

    Ref<CurveEditorView> mCurveEditorView;
    // Holds one view in the normal layout and four in the large one, where the position equals the
    // mode. It is empty in the white-balance layout.
    std::vector<Ref<HistogramView>> mHistogramViews;
    Ref<::Dialog::PreviewSubView> mPreviewSubView;
    FrixHolder mPreviewFrix;
    velaui::utility::PenworkImageResourceCache mIconCache;

    /// The record holds one blend; these give each of the two modes its own back while the dialog is open.
    float mBlendModeHDRBlend = 0;
    // InitDecodingSectionView sets both blends from the record before the first refresh reads
    // them, so the 0 here never reaches the record on that path.
    float mSmoothMotionHDRBlend = 0;

    /// What choosing "Custom" brings back.
    struct CustomSettingsSnapshot
    {
        // The LUT path needs a field of its own because it belongs to ImportOptions and is not
        // part of the image settings.
        ImageSettings mImageSettings;
        // Takes its type from the record, so the two cannot drift apart.
        decltype(ImportOptions::mLutPath) mLutPath;
    } mCustomSettingsSnapshot{};

    tmInstance mTransmitRegistration{};
    velacore::threads::SerialExecutorPtr mTransmitExecutor; ///< Empty while the output is not running.
};

} // namespace Kestrel::Dialog
