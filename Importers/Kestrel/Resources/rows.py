"""The kinds of row in a section, and where each skin puts their controls.

A row is a function of the Place that its section gives it, and answers its nodes.
"""

from dataclasses import dataclass, replace

import nodes
from nodes import control, static_text, sub_view, text

HEADER_HEIGHT = 18
PADDING = 3  # Above the first row and below the last.
MARGIN = 10  # Left and right of the rows.
GAP = 6
INDENT = 12
SLIDER_LEFT = 98
POPUP_LEFT = 150
EDIT_WIDTH = 60
PICKER_SIZE = (30, 24)


@dataclass(frozen=True)
class Skin:
    suffix: str
    control_height: int
    checkbox_height: int
    row_pitch: int = 30  # Less in a section that is too low for it.


V6 = Skin("", control_height=16, checkbox_height=14)
V7 = Skin(".V7", control_height=24, checkbox_height=20)


@dataclass(frozen=True)
class Place:
    skin: Skin
    middle: int
    right: int

    def span(self, left, right=None, height=None):
        height = height or self.skin.control_height
        return (left, self.middle - height // 2, (right or self.right) - left, height)


@dataclass(frozen=True)
class Number:
    """How a number edit shows and steps its value: plainly, with Shift, with the command key."""

    decimals: int
    steps: tuple


def section(id, title, bounds, rows, skin):
    _, _, width, height = bounds
    room = height - HEADER_HEIGHT
    pitch = min(skin.row_pitch, (room - 2 * PADDING) // len(rows))
    first = HEADER_HEIGHT + (room - pitch * (len(rows) - 1)) // 2
    children = [node for i, row in enumerate(rows) for node in row(Place(skin, first + i * pitch, width - MARGIN))]
    return control("SectionView", id, bounds, children=children, text=text(title), opened=True, userOpenable=True,
                   headerHeight=float(HEADER_HEIGHT))


def heading(label, id):
    return lambda place: [static_text(label, place.span(MARGIN), id)]


def checkbox(id, label, tooltip):
    return lambda place: [
        control("Checkbox", id, place.span(MARGIN, height=place.skin.checkbox_height), text=text(label),
                tooltip=tooltip),
    ]


def popup(id, label, items=(), label_id="UI_StaticText", tooltip=""):
    """A popup without items gets them from the dialog."""
    return lambda place: [
        static_text(label, place.span(MARGIN, POPUP_LEFT - GAP), label_id),
        nodes.popup(id, items, place.span(POPUP_LEFT), tooltip=tooltip),
    ]


def with_hidden_popup(row, id, items, tooltip):
    return lambda place: [*row(place), nodes.popup(id, items, place.span(POPUP_LEFT), tooltip=tooltip, visible=False)]


def picker():
    width, height = PICKER_SIZE
    return lambda place: [
        static_text("$$$/Kestrel/AutoBalance=Auto Balance:", place.span(MARGIN, POPUP_LEFT - GAP),
                    "autoBalanceStaticTextID"),
        control("PictureButton", "setWhitePointButton", place.span(POPUP_LEFT, POPUP_LEFT + width, height),
                tooltip=nodes.PICKER_TOOLTIP),
    ]


def slider(id, label, limits, label_id="UI_StaticText", indent=0):
    """A slider that leaves the column of the number edits free."""
    return lambda place: [
        static_text(label, place.span(MARGIN + indent, SLIDER_LEFT), label_id),
        nodes.slider(id, limits, place.span(SLIDER_LEFT, place.right - EDIT_WIDTH - GAP)),
    ]


def pair(slider_id, edit_id, label, limits, number, label_id="UI_StaticText", indent=0):
    """A slider and a number edit for the same value."""
    steps = dict(zip(("increment", "shiftIncrement", "cmdIncrement"), map(float, number.steps)))
    return lambda place: [
        *slider(slider_id, label, limits, label_id, indent)(place),
        control("HotTextNumber", edit_id, place.span(place.right - EDIT_WIDTH), minValue=float(limits[0]),
                maxValue=float(limits[1]), value=0.0, decimalPlaces=number.decimals, **steps),
    ]


def grouped(row):
    """The row inside a plain sub-view of its own."""
    return lambda place: [
        sub_view("UI_SubView", place.span(0), row(replace(place, middle=place.skin.control_height // 2)))
    ]
