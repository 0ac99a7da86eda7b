"""The archives of the scroll area: its frame, and the control tree of each image pipeline."""

import nodes
from nodes import static_text, sub_view
from rows import (INDENT, V7, Number, checkbox, grouped, heading, pair, picker, popup, section, slider,
                  with_hidden_popup)

CHANNELS = ("Red", "Green", "Blue")
FINE = Number(2, (0.01, 0.1, 0.001))
COARSE = Number(2, (0.01, 0.1, 0.1))
CDL = Number(3, (0.01, 0.1, 0.1))


def items(prefix, *names):
    return [f"{prefix}{name.replace(' ', '_')}={name}" for name in names]


def scrub_pair(name, label, limits, number=FINE, label_id=None):
    return pair(f"{name}ScrubSlider", f"{name}NumberEdit", label, limits, number, label_id or f"{name}Label")


# What both trees have.

COLOR_SPACE_LABEL = "kResTesseraUIColorspace=Color Space: "
GAMMA_CURVE_LABEL = "kResTesseraUIGammaCurve=Gamma Curve: "
SATURATION_LABEL = "kResTesseraUISaturation=Saturation:"

ISO = popup("ISOPopup", "kResTesseraUIISO=ISO: ")
EXPOSURE = scrub_pair("exposure", "kResTesseraUIExposure=Exposure:", (-7, 7))
CONTRAST = scrub_pair("contrast", "kResTesseraUIContrast=Contrast:", (-1, 1))

DECODING = [
    checkbox("kUseCameraOrientationCheckbox", "DecodingGroup/DecodeCameraMetadataCB=Use Camera Orientation",
             "CameraOrientationCheckboxTooltip=If checked, frames are presented using the camera's orientation when "
             "shot. This can cause performance degradation."),
    popup("selectTrackPopup", "kResTesseraUISelectTrack=HDR Track: ", ["Blend", "Smooth Motion"]),
    pair("BlendSlider", "BlendNumberEdit", "kResTesseraUIBlend=HDR Blend:", (-1, 1), Number(3, FINE.steps),
         "BlendAmount"),
    popup("debayerDetailPopup", "kResTesseraUIDebayerDetail=Debayer Detail: ",
          items("Debayer", "Low", "Medium", "High")),
]

WHITE_BALANCE = [
    picker(),
    scrub_pair("kelvin", "UIKelvin=Kelvin:", (1700, 100000), Number(0, (10, 100, 1))),
    scrub_pair("tint", "kResTesseraUITint=Tint:", (-100, 100), Number(2, (1, 10, 0.1)), "UI_StaticText"),
]

CURVES = [
    popup("kColorChannelPopupID", "CurveSettings/ChannelTypeText=Channel Type:",
          items("ColorSettingsPopup", "Luma", *CHANNELS)),
    *(pair(f"k{point}_{axis}_Slider", f"k{point}{axis}NumberEdit",
           f"kResTesseraUI{point}{axis}={point} {axis.lower()}:", (0, 1), COARSE)
      for point in ("Shadows", "Darks", "Midtones", "Lights", "Highlights") for axis in "XY"),
]


# The Legacy tree.

LEGACY_COLOR = [
    popup("colorVersionPopup", "kResTesseraUIColorVersion=Color Version: ",
          ["Version1=Version 1", "Version2=Version 2"]),
    ISO,
    EXPOSURE,
    scrub_pair("saturation", SATURATION_LABEL, (0, 4), COARSE, "UI_StaticText"),
    *(scrub_pair(channel.lower(), f"kResTesseraUI{channel}={channel}:", (0, 2)) for channel in CHANNELS),
    scrub_pair("brightness", "kResTesseraUIBrightness=Brightness:", (-10, 10)),
    CONTRAST,
    scrub_pair("highlight", "kResTesseraUIHighlight=HRX:", (0, 1), label_id="HighlightLabel"),
    pair("shadowSlider", "shadowNumberEdit", "kResTesseraUIShadow=Shadow:", (-2, 2), FINE, "shadowLabel"),
    pair("FLEXSlider", "FLEXNumberEdit", "kResTesseraUIFLEX=FLEX:", (-8, 8), Number(1, (0.1, 0.5, 0.1)), "FLEXLabel"),
    popup("gammaCurvePopup", GAMMA_CURVE_LABEL),
    popup("colorspacePopup", COLOR_SPACE_LABEL),
    checkbox("kTEB", "DecodingGroup/TEB=T.E.B.", "TEB=Talon Enhanced Blacks."),
    popup("chromaDenoisePopup", "kResTesseraUIChromaDenoise=Denoise:  ",
          items("ChromaDenoise", "Off", "Minimum", "Milder", "Mild", "Medium", "Strong", "Maximum")),
    popup("OLPFCompensationPopup", "OLPFCompensation=Sharpness: ",
          items("OLPFCompensation", "Off", "Low", "Medium", "High")),
]


def lift_gamma_or_gain(kind):
    return [
        pair(f"k{kind}_{channel}_Slider", f"k{kind}{channel}NumberEdit", f"kResTesseraLGG{channel}={channel}:", (-1, 1),
             Number(2, (0.01, 0.1, 0.01)), f"k{kind}_{channel}_Label")
        for channel in CHANNELS
    ]


def legacy_controls(skin):
    gain = [grouped(row) if skin is V7 else row for row in lift_gamma_or_gain("Gain")]
    sections = [
        ("kDecodingGroupSectionViewID", "DecodingGroup=Decoding", 8, 124, DECODING),
        ("kWhiteBalanceSectionViewID", "WhiteBalance=White Balance", 144, 129, WHITE_BALANCE),
        ("kColorSettingsSectionViewID", "ColorSettings=Color Settings", 298, 507, LEGACY_COLOR),
        ("kCurveSettingsSectionViewID", "CurveSettings=Curve Settings", 825, 349, CURVES),
        ("kLiftSettingsSectionViewID", "LiftSettings=Lift Settings", 1198, 119, lift_gamma_or_gain("Lift")),
        ("kGammaSettingsSectionViewID", "GammaSettings=Gamma Settings", 1335, 118, lift_gamma_or_gain("Gamma")),
        ("kGainSettingsSectionViewID", "GainSettings=Gain Settings", 1463, 117, gain),
    ]
    return tree((171, 66, 371, 1600), 349, sections, skin)


# The VPP2 tree.

DEMOSAIC = [
    checkbox("kChromaNoiseReduction", "DemosaicGroup/ChromaNoiseReduction=Chroma Noise Reduction",
             "ChromaNoiseReduction=Chroma Noise Reduction"),
]

PRIMARY = [
    popup("primaryColorspacePopup", COLOR_SPACE_LABEL),
    popup("primaryGammaCurvePopup", GAMMA_CURVE_LABEL),
    ISO,
    EXPOSURE,
    *WHITE_BALANCE,
]

CREATIVE_LUT = [
    with_hidden_popup(
        popup("kCreativeLUTFileName", "kCreativeLUTNameText=File Name:",
              ["CreativeLUTNoFile=No File", "CreativeLUTBrowse=Browse..."], "kStaticText_CreativeLUTFileName",
              "CreativeLUTFileName=Creative LUT Filename"),
        "kCreativeLUTFilePath", ["CreativeLUTNoFilePath=No File Path", "CreativeLUTBrowsePath=Browse Path ..."],
        "CreativeLUTFilePath=Creative LUT File Path"),
]


def cdl_group(group, limits):
    return [
        heading(f"kResTesseraUI{group}={group}:", f"kStaticText_{group}"),
        slider(f"k{group}GlobalSlider", "kResTesseraUICDLGlobal=Global:", limits, "CDL_Global_Label", INDENT),
        *(pair(f"k{group}{channel}Slider", f"k{group}{channel}NumberEdit", f"kResTesseraUICDL{channel}={channel}:",
               limits, CDL, f"CDL_{channel}_Label", INDENT)
          for channel in CHANNELS),
    ]


COLOR_DECISION_LIST = [
    checkbox("kCdlEnableLabelText", "ColorDecisionListSettings/CdlEnable=Enable",
             "CdlEnable=Enable Color Decision List"),
    *cdl_group("Slope", (0, 2)),
    *cdl_group("Offset", (-1, 1)),
    *cdl_group("Power", (0, 2)),
    pair("kCDLSaturationSlider", "kCDLSaturationNumberEdit", SATURATION_LABEL, (0, 2), CDL, "kStaticText_Saturation"),
]

OUTPUT_TRANSFORM = [
    popup("outputToneMapPopup", "kResTesseraUIOutputToneMap=Output Tone Map: ",
          [*(f"ToneMap_{level}={level} Contrast" for level in ("Low", "Medium", "High")), "ToneMap_None=None"]),
    popup("highlightRolloffPopup", "kResTesseraUIGHighlightRolloff=Highlight Roll-off: ",
          items("RollOff_", "Very Soft", "Soft", "Medium", "Hard", "None")),
    popup("outputColorspacePopup", COLOR_SPACE_LABEL),
    popup("outputGammaCurvePopup", GAMMA_CURVE_LABEL),
]


def vpp2_controls(skin):
    root, demosaic_height, lower = ((250, 40, 400, 1626), 54, 4) if skin is V7 else ((154, 15, 400, 1613), 51, 0)
    sections = [
        ("kDemosaicGroupSectionViewID", "DemosaicGroup=Demosaic", 14, demosaic_height, DEMOSAIC),
        ("kDecodingGroupSectionViewID", "DecodingGroup=Decoding", 76 + lower, 127, DECODING),
        ("kPrimarySectionViewID", "Primary=Primary", 217 + lower, 228, PRIMARY),
        ("k3DLUTGroupSectionViewID", "3DLUTGroup=Creative 3D LUT", 456 + lower, 77, CREATIVE_LUT),
        ("kColorDecisionListSectionViewID", "ColorDecisionListSettings=Color Decision List", 548 + lower, 530,
         COLOR_DECISION_LIST),
        ("kCurvesAndContrastSectionViewID", "CurvesAndContrastSettings=Curves and Contrast", 1087 + lower, 381,
         [CONTRAST, *CURVES]),
        ("kOutputTransformSectionViewID", "OutputTransformSettings=Output Transform", 1479 + lower, 131,
         OUTPUT_TRANSFORM),
    ]
    return tree(root, 380, sections, skin)


def tree(bounds, section_width, sections, skin):
    """Each section is (id, title, top, height, rows)."""
    return sub_view("kScrollViewContentRootID", bounds, [
        section(id, title, (10, top, section_width, height), rows, skin) for id, title, top, height, rows in sections
    ])


def parent_scroll_view(skin):
    return sub_view("UI_SubView", (209, 35, 400, 1667), [
        nodes.popup("vppVersionPopup", items("", "VPP2", "Legacy"), (160, 2, 100, 19)),
        static_text("kResTesseraUIVPPMode=Image Pipeline: ", (11, 1 if skin is V7 else 2, 132, 19)),
        sub_view("kNestedControlsSubView", (0, 30, 400, 1760)),
    ])


ARCHIVES = {"ParentScrollView": parent_scroll_view, "LegacyControls": legacy_controls, "VPP2Controls": vpp2_controls}
