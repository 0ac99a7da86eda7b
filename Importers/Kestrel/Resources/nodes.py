"""Nodes of the host's UI library, and the property-map XML in which it reads them."""

from dataclasses import dataclass, field, replace
from xml.sax.saxutils import escape

KEY_PREFIX = "$$$/TesseraUI/KestrelSetupDialog/"
PICKER_TOOLTIP = (
    "$$$/Tessera/Importers/Kestrel/WhitePointPickerTooltip="
    "Choose a region of the frame that represents white. This affects Kelvin and Tint values only."
)

SUB_VIEW = "velaui::ui::UI_SubView"
NODE = "velaui::ui::UI_Node"


class Narrow(str):
    """A text that is stored as 8-bit characters; any other is stored wide."""


def text(key):
    """A localisable text from "Name=Default text", or from a whole key. A text without "=" stays as it is."""
    if "=" not in key:
        return key
    return f"({key if key.startswith('$$$/') else KEY_PREFIX + key})"


def counted(prefix, entries):
    return {"count": len(entries), **{f"{prefix}-{index}": entry for index, entry in enumerate(entries)}}


@dataclass
class Node:
    adapter: str
    id: str
    bounds: tuple  # Left, top, width and height, within the parent.
    properties: dict = field(default_factory=dict)
    children: list = field(default_factory=list)
    tooltip: str = ""
    visible: bool = True

    def describe(self):
        """The node's property list: a section for each of its classes, the most derived first."""
        bounds = {".aptype": 1, **dict(zip(("left", "top", "width", "height"), map(float, self.bounds)))}
        sections = {self.adapter: self.properties}
        children = [child.describe() for child in side_by_side(self.children)]
        sections[SUB_VIEW] = {"children": counted("child", children)}
        sections[NODE] = dict(bounds=bounds, id=Narrow(self.id), tooltip=text(self.tooltip), visible=self.visible)
        named = [{"sectionName": Narrow(name), **properties} for name, properties in sections.items()]
        return {"adapter": self.adapter, "sections": counted("section", named)}


@dataclass
class Row:
    """Nodes that the older dialect keeps together as a row of its kind, and that the property map lists as any
    others. Their bounds are within the row's."""

    kind: str
    bounds: tuple
    children: list


def side_by_side(nodes):
    """The nodes with each row's in its place, in the parent's coordinates."""
    for node in nodes:
        if not isinstance(node, Row):
            yield node
            continue
        left, top = node.bounds[:2]
        for child in node.children:
            child_left, child_top, width, height = child.bounds
            yield replace(child, bounds=(left + child_left, top + child_top, width, height))


def control(kind, id, bounds, *, children=(), tooltip="", visible=True, **properties):
    return Node(f"velaui::controls::UI_{kind}", id, bounds, properties, list(children), tooltip, visible)


def sub_view(id, bounds, children=()):
    return Node(SUB_VIEW, id, bounds, children=list(children))


def static_text(key, bounds, id="UI_StaticText"):
    return control("StaticText", id, bounds, text=text(key))


def popup(id, items, bounds, **options):
    return control("Popup", id, bounds, popupItems=[text(item) for item in items], **options)


def slider(id, limits, bounds):
    return control("Slider", id, bounds, minValue=float(limits[0]), maxValue=float(limits[1]), value=0.0)


def _encode(value):
    if isinstance(value, bool):
        return "<true/>" if value else "<false/>"
    if isinstance(value, int):
        return f"<int type='{'signed' if value < 0 else 'unsigned'}' size='32'>{value}</int>"
    if isinstance(value, float):
        return f"<float>{value!r}</float>"
    if isinstance(value, Narrow):
        return f"<string>{escape(value)}</string>"
    if isinstance(value, str):
        return f"<ustring>{escape(value)}</ustring>"
    if isinstance(value, list):
        return f"<array><array.type><ustring/></array.type>{''.join(map(_encode, value))}</array>"
    pairs = (f"<prop.pair><key>{key}</key>{_encode(item)}</prop.pair>\n" for key, item in value.items())
    return f"<prop.list>\n{''.join(pairs)}</prop.list>"


def to_archive(root):
    body = _encode({"UINodeArchive": 1, "root": root.describe()})
    return f"<?xml version='1.0' encoding='UTF-8'?>\n<prop.map version='4'>\n{body}\n</prop.map>\n".encode()
