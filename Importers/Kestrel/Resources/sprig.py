"""The older dialect of the layouts, which hosts of an earlier generation read: an element for each view, named by
its kind, with its place and size and its properties as attributes, and the items of popups and radio groups as
elements of their own."""

from xml.sax.saxutils import quoteattr

from nodes import SUB_VIEW, Row, text

SUFFIX = ".Sprig"  # Behind the name of the layout that it copies.

KINDS = {
    "velaui::loomcontracts::UI_LoomDialogBase": "dialog",
    "velaui::controls::UI_StaticImage": "image",
    "velaui::controls::UI_StaticText": "static_text",
    "velaui::controls::UI_Popup": "popup",
    "velaui::controls::UI_Slider": "slider",
    SUB_VIEW: "subview",
    "velaui::controls::UI_RadioGroup": "radiogroup",
    "velaui::controls::UI_Divider": "separator",
    "velaui::controls::UI_Button": "button",
    "velaui::controls::UI_PictureButton": "button",  # With the attribute picture.
}
PICTURE_BUTTON = "velaui::controls::UI_PictureButton"
BOUNDS = ("left", "top", "width", "height")


def _spell(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value)


def _element(kind, attributes, children, depth):
    indent = "  " * depth
    spelled = "".join(f" {name}={quoteattr(_spell(value))}" for name, value in attributes.items())
    if not children:
        return f"{indent}<{kind}{spelled}/>\n"
    inner = "".join(_element(*child, depth + 1) for child in children)
    return f"{indent}<{kind}{spelled}>\n{inner}{indent}</{kind}>\n"


def _items(node):
    """The popup's items or the radio group's buttons, each as (kind, attributes, children)."""
    properties = node.properties
    if "popupItems" in properties:
        return [("popup_item", {"text": item}, []) for item in properties["popupItems"]]
    if "buttons" in properties:
        buttons = [entry for key, entry in properties["buttons"].items() if key != "count"]
        return [("radio_button", {**button, **({"selected": True} if index == properties["index"] else {})}, [])
                for index, button in enumerate(buttons)]
    return []


def _view(node):
    """The node as (kind, attributes, children)."""
    if isinstance(node, Row):
        return node.kind, dict(zip(BOUNDS, node.bounds)), [_view(child) for child in node.children]

    attributes = {"id": node.id, **dict(zip(BOUNDS, node.bounds))}
    if node.adapter == PICTURE_BUTTON:
        attributes["picture"] = True
    attributes.update((name, value) for name, value in node.properties.items()
                      if name not in ("popupItems", "buttons", "index"))
    if node.tooltip:
        attributes["tooltip"] = text(node.tooltip)
    if not node.visible:
        attributes["visible"] = False
    return KINDS[node.adapter], attributes, _items(node) + [_view(child) for child in node.children]


def to_sprig(root):
    body = _element(*_view(root), 1)
    return f"<?xml version='1.0' encoding='UTF-8'?>\n<sprig version='1'>\n{body}</sprig>\n".encode()
