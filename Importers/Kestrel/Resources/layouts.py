"""The three windows. Nodes are listed in the order of reading, which is also that of the keyboard focus."""

from nodes import PICKER_TOOLTIP, Narrow, Node, Row, control, counted, popup, slider, static_text, sub_view, text

MARGIN = 10
GAP = 8
SPACING = 15
ROW = 24
SCRUB_HEIGHT = 15
RADIO_SIZE = (255, 18)
RADIO_GAP = 4
DIVIDER = 2
BUTTON_WIDTH = 90
SETTINGS_WIDTH = 414  # The control trees and a scroll bar.
PRESET_TOP = 20

DIALOG = "velaui::loomcontracts::UI_LoomDialogBase"
TITLE = "kResTesseraUIKestrelSetupDialogTitle=Vireo VRW Source Settings"
WHITE_BALANCE_TITLE = "kResTesseraUIKestrelSetupDialogTitleWhiteBalance=Choose Auto White Balance Point"


def right_of(node):
    return node.bounds[0] + node.bounds[2]


def bottom_of(node):
    return node.bounds[1] + node.bounds[3]


def button(id, label, bounds, **properties):
    return control("Button", id, bounds, text=text(label), **properties)


def dialog(title, children):
    size = (max(map(right_of, children)) + MARGIN, max(map(bottom_of, children)) + MARGIN)
    return Node(DIALOG, "KestrelSetup", (0, 0, *size), {"title": text(title)}, children)


def viewer(size, scrub_length, beside_timecode):
    """The picture over its timecode and scrub slider. `beside_timecode(right, top)` fills the end of that row."""
    width, height = size
    row_top = MARGIN + height + GAP
    picture = control("StaticImage", "preview", (0, 0, *size), text=text("kResDLGPreview=Preview"))
    return [
        # The picker listens to the picture's parent, which therefore holds nothing else.
        sub_view("previewFrame", (MARGIN, MARGIN, *size), [picture]),
        static_text("kTimecodeStatic=00:00:00:00", (MARGIN, row_top, 200, ROW), "timecodeStatic"),
        *beside_timecode(MARGIN + width, row_top),
        slider("scrubSlider", (0, 1000),
               (MARGIN + (width - scrub_length) // 2, row_top + ROW + GAP, scrub_length, SCRUB_HEIGHT)),
    ]


def timecode_popup(right, top):
    return [
        static_text("kResTesseraUITimecode=Timecode: ", (right - 185, top, 75, ROW)),
        popup("TimecodePopup", ["TimecodeEdgecode=Edgecode", "TimecodeAbsolute=Absolute"],
              (right - 110, top, 110, ROW)),
    ]


def white_point_picker(right, top):
    return [
        static_text("AutoBalance=Auto Balance", (right - 120, top, 90, ROW), "whiteStatic"),
        control("PictureButton", "setWhitePointButton", (right - 30, top - 1, 30, 26),
                text=text("SetWhitePoint=Set White Point"), tooltip=PICKER_TOOLTIP),
    ]


def scope(area_id, bounds, group_id, first_channel, button_suffix, selected=0):
    """The place of a view that the dialog adds, over the radio group that chooses its channel."""
    left, top, _, height = bounds
    buttons = [{"id": Narrow(f"{name.lower()}_button_{button_suffix}"), "text": text(f"{name}={name}")}
               for name in (first_channel, "Red", "Green", "Blue")]
    return [
        sub_view(area_id, bounds),
        control("RadioGroup", group_id, (left, top + height + RADIO_GAP, *RADIO_SIZE), spacing=12, index=selected,
                buttons=counted("button", buttons)),
    ]


def histogram(bounds, number=0):
    suffix = f"_{number}" if number else ""
    return scope(f"kHistogramAreaSubViewID{suffix}", bounds, f"histogramRadioGroup{suffix}", "RGB", f"hist{suffix}",
                 selected=1 if number == 1 else 0)


def curve_editor(bounds):
    return scope("kCurveEditorSubViewID", bounds, "kCurveEditorRadioGroupID", "Luma", "curve")


def ok_cancel_row(right, top):
    width = 2 * BUTTON_WIDTH + GAP
    return [
        Row("ok_cancel_row", (right - width, top, width, ROW), [
            button("okButton", "$$$/velaui/Dialog/OK=OK", (0, 0, BUTTON_WIDTH, ROW), default=True),
            button("cancelButton", "$$$/velaui/Dialog/Cancel=Cancel", (BUTTON_WIDTH + GAP, 0, BUTTON_WIDTH, ROW)),
        ])
    ]


def with_settings(left_column, scroll_height):
    """The dialog of the column and, behind a divider, presets, sidecar buttons, scroll area, OK and Cancel."""
    divider_left = max(map(right_of, left_column)) + MARGIN
    left = divider_left + DIVIDER + MARGIN
    vmd_top = PRESET_TOP + ROW + GAP
    scroll_top = vmd_top + ROW + 2 * GAP + DIVIDER
    scroll_bottom = scroll_top + scroll_height
    buttons_top = scroll_bottom + DIVIDER + 2 * GAP
    first_column, second_column = left + 64, left + 64 + 180 + GAP
    second_width = left + 390 - second_column  # To the right edge of the sections below.

    return dialog(TITLE, [
        *left_column,
        control("Divider", "VerticalDivider", (divider_left, MARGIN, DIVIDER, buttons_top + ROW - MARGIN)),
        static_text("kResTesseraUIPreset=Preset: ", (left + 11, PRESET_TOP, 53, ROW)),
        popup("presetPopup", ["AsShot=As Shot", "PresetCustom=Custom", "PresetSeparator=------------"],
              (first_column, PRESET_TOP, 180, ROW)),
        button("savePresetButton", "SavePreset=Save Preset", (second_column, PRESET_TOP, second_width, ROW)),
        button("reset", "ReloadVMD=Reload from VMD", (first_column, vmd_top, 180, ROW)),
        button("saveVMD", "SaveVMD=Save to VMD", (second_column, vmd_top, second_width, ROW)),
        control("Divider", "Divider1", (left, scroll_top - GAP - DIVIDER, SETTINGS_WIDTH, DIVIDER)),
        sub_view("scrollAreaSubViewID", (left, scroll_top, SETTINGS_WIDTH, scroll_height)),
        control("Divider", "Divider2", (left, scroll_bottom + GAP, SETTINGS_WIDTH, DIVIDER)),
        *ok_cancel_row(left + SETTINGS_WIDTH, buttons_top),
    ])


def normal():
    top_part = viewer((600, 390), 600, timecode_popup)
    top = bottom_of(top_part[-1]) + SPACING
    scopes = [*histogram((MARGIN, top, 255, 128)), *curve_editor((MARGIN + 600 - RADIO_SIZE[0], top, 128, 128))]
    return with_settings(top_part + scopes, scroll_height=500)


def large():
    top_part = viewer((840, 520), 800, timecode_popup)
    top = bottom_of(top_part[-1]) + SPACING
    corners = [(MARGIN + column * (256 + 14), top + row * (300 - 128)) for row in (0, 1) for column in (0, 1)]
    scopes = [node for number, corner in enumerate(corners) for node in histogram((*corner, 256, 128), number)]
    return with_settings(top_part + scopes + curve_editor((MARGIN + 840 - 300, top, 300, 300)), scroll_height=800)


def white_balance():
    top_part = viewer((840, 520), 800, white_point_picker)
    return dialog(WHITE_BALANCE_TITLE, top_part + ok_cancel_row(MARGIN + 840, bottom_of(top_part[-1]) + SPACING))


LAYOUTS = {"KestrelSetup": normal, "KestrelSetupLarge": large, "KestrelSetupWhiteBalance": white_balance}
