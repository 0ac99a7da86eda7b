#pragma once

#include "SliderPair.h"
#include "velaui/Containers.h"

#include <array>

namespace Kestrel::Dialog {

using namespace velaui::controls;

/// The items of the pipeline popup, and the fixed ones of the preset popup.
enum PipelineItem
{
    kPipelineVPP2,
    kPipelineLegacy,
};

enum PresetItem
{
    kPresetItemAsShot,
    kPresetItemCustom,
    kPresetItemSeparator,
    kPresetItemFirstFile,
};

enum ColorChannel
{
    kRed,
    kGreen,
    kBlue,
};

/// A control tree, and the controls that have a twin in the other one.
struct ControlSet
{
    Ref<SubViewBuilder> mBuilder;
    std::vector<Ref<UI_SectionView>> mSectionViews; ///< From top to bottom.

    Ref<UI_Checkbox> mNoiseReduction;
    Ref<UI_Popup> mISOPopup;
    SliderPair mExposure, mKelvin, mTint, mContrast;

    Ref<UI_PictureButton> mSetWhitePointButton;
    bool mPickerArmed = false;
};

/// In the white-balance layout it has nothing but that layout's picker button.
struct LegacyControlSet : ControlSet
{
    Ref<UI_Popup> mColorVersionPopup, mGammaCurvePopup, mColorSpacePopup;
    Ref<UI_Popup> mChromaDenoisePopup, mOLPFCompensationPopup;
    SliderPair mSaturation, mBrightness, mHighlight, mShadow, mFLEX;
    std::array<SliderPair, 3> mRGBGains;
    std::array<SliderPair, 9> mLiftGammaGain;
};

/// Slope, offset or power: three channels, and a slider that moves them together.
struct CDLGroup
{
    Ref<UI_Slider> mGlobalSlider;
    float mGlobalLast = 0; ///< Where the Global slider was before the move that is being handled.
    std::array<SliderPair, 3> mChannels;
    bool mReversed = false; ///< Its sliders show 2 less the value, so that to the right is brighter.
};

struct VPP2ControlSet : ControlSet
{
    Ref<UI_Popup> mPrimaryColorSpacePopup, mPrimaryGammaCurvePopup;
    Ref<UI_Popup> mCreativeLUTFileName;
    Ref<UI_Popup> mCreativeLUTFilePath; ///< Hidden. Entry for entry, what the name popup's choice puts in the record.
    CDLGroup mCDLPower, mCDLSlope, mCDLOffset;
    SliderPair mCDLSaturation;
    Ref<UI_Checkbox> mCDLEnable;
    Ref<UI_Popup> mOutputToneMapPopup, mHighlightRolloffPopup, mOutputColorSpacePopup, mOutputGammaCurvePopup;

    std::array<CDLGroup*, 3> CDLGroups() { return {&mCDLPower, &mCDLSlope, &mCDLOffset}; }
};

/// The two codes that one of VPP2's output popups offers, in the order of its items.
struct VPP2OutputChoice
{
    std::int32_t mDisplayCode;
    std::int32_t mCameraCode; ///< Also the one that the primary development always uses.

    std::int32_t CodeAt(const UI_Popup& inPopup) const { return inPopup.GetValue() == 1 ? mCameraCode : mDisplayCode; }
};

inline constexpr VPP2OutputChoice kVPP2ColorSpaces{KestrelClient::kColorSpaceRec709,
                                                   KestrelClient::kColorSpaceWideGamut};
inline constexpr VPP2OutputChoice kVPP2GammaCurves{KestrelClient::kGammaBT1886, KestrelClient::kGammaSceneLog10};

/// What the HDR blend's slider and number edit take.
inline constexpr Range<float> kHDRBlendRange{-1, 1, 0};

inline constexpr std::string_view kDebayerDetailPopupID = "debayerDetailPopup";
inline constexpr std::string_view kHistogramRadioGroupID = "histogramRadioGroup";
inline constexpr std::string_view kDecodingGroupSectionViewID = "kDecodingGroupSectionViewID";

/// Selects the item, or the first when there is no such item.
inline void SelectOrFirst(UI_Popup& ioPopup, UI_Popup::Index inIndex)
{
    ioPopup.SetValue(inIndex >= 0 && inIndex < ioPopup.Size() ? inIndex : 0);
}

/// The popup's index as a record stores it; what the record has now when nothing is selected.
inline std::int32_t SelectedIndexOr(const UI_Popup& inPopup, std::int32_t inCurrent)
{
    return inPopup.GetValue() >= 0 ? static_cast<std::int32_t>(inPopup.GetValue()) : inCurrent;
}

} // namespace Kestrel::Dialog
