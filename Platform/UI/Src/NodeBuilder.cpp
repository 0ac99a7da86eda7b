/*
 * Builds a tree of nodes and their widgets from an archive in either of two languages. The archive
 * is first read whole into nested descriptions, and only then are nodes made from them, from the
 * root down. For each description the class name picks a maker, which creates the node and sets
 * what is special to its class; the properties common to all nodes follow, and then the children.
 * Nodes with an id are also entered in a map, which the caller receives only once the whole tree
 * stands.
 */
#include "velaui/NodeBuilder.h"

#include "NodeInternals.h"
#include "NumberEditWidget.h"
#include "PropertyMap.h"
#include "RadioGroupWidget.h"
#include "SectionWidget.h"
#include "SprigReader.h"
#include "Style.h"

#include "velaui/Containers.h"
#include "velaui/DialogView.h"

#include <QLabel>
#include <QPushButton>

namespace velaui::ui {
namespace {

using namespace controls;
using detail::NodeDescription;
using detail::WidgetOf;

using Properties = QVariantMap;

/// The entries "prefix-0", "prefix-1" and so on of a list with a count.
std::vector<QVariantMap> Entries(const QVariant& inList, const QString& inPrefix)
{
    const QVariantMap list = inList.toMap();
    std::vector<QVariantMap> entries;
    // A list without a count reads as 0 and gives no entries. With a count of 2 and the prefix
    // "child", exactly "child-0" and "child-1" are read, in that order; a gap among them throws,
    // while entries beyond the count are ignored.
    for (int i = 0; i < list["count"].toDouble(); ++i)
    {
        const QString key = QString("%1-%2").arg(inPrefix).arg(i);
        VELA_THROW_IF(!list.contains(key), "The archive lacks the entry " + key.toStdString());
        entries.push_back(list[key].toMap());
    }
    return entries;
}

/// Makes a line of a sub-view.
class UI_Divider final : public UI_SubView
{
public:
    UI_Divider()
    {
        // A plain widget paints no background of its own unless it is told to, so the palette
        // alone would leave the line invisible.
        GetWidget().setAutoFillBackground(true);
        GetWidget().setPalette(detail::ToQColor(detail::Grey::Field));
    }
};

// For classes that have nothing to set beyond the common properties. The unused parameter gives it
// the signature that the table of makers needs.
template <class Node>
UI_NodePtr MakePlain(const Properties&)
{
    return std::make_shared<Node>();
}

// `Widget` has to be the class of the node's widget or a base of it, since WidgetOf casts without
// a check. It need only be the base that has setText.
template <class Node, class Widget>
UI_NodePtr MakeWithText(const Properties& inProperties)
{
    auto node = std::make_shared<Node>();
    WidgetOf<Widget>(*node).setText(inProperties["text"].toString());
    return node;
}

UI_NodePtr MakeButton(const Properties& inProperties)
{
    UI_NodePtr button = MakeWithText<UI_Button, QPushButton>(inProperties);
    WidgetOf<QPushButton>(*button).setDefault(inProperties["default"].toBool());
    return button;
}

UI_NodePtr MakeDialog(const Properties& inProperties)
{
    auto view = std::make_shared<loomcontracts::UI_LoomDialogBase>();
    WidgetOf(*view).setWindowTitle(inProperties["title"].toString());
    return view;
}

UI_NodePtr MakeSection(const Properties& inProperties)
{
    // The header's height is fixed at construction. The header is a button inside the section's
    // widget, so disabling it keeps the user from clicking it, while the archived state is still
    // set through the node.
    auto section = std::make_shared<UI_SectionView>(inProperties["headerHeight"].toFloat());
    QAbstractButton& header = *WidgetOf<detail::SectionWidget>(*section).mHeader;
    header.setText(inProperties["text"].toString());
    header.setEnabled(inProperties["userOpenable"].toBool());
    section->SetOpened(inProperties["opened"].toBool());
    return section;
}

UI_NodePtr MakeSlider(const Properties& inProperties)
{
    auto slider = std::make_shared<UI_Slider>();
    slider->SetValueRange(inProperties["minValue"].toDouble(), inProperties["maxValue"].toDouble());
    slider->SetValue(inProperties["value"].toDouble());
    return slider;
}

UI_NodePtr MakeNumberEdit(const Properties& inProperties)
{
    auto node = std::make_shared<UI_HotTextNumber>();
    auto& edit = WidgetOf<detail::NumberEditWidget>(*node);
    // Properties left out read as 0 and replace the widget's own defaults: without minValue and
    // maxValue, whatever number the user types is limited to 0.
    edit.mLimits = {inProperties["minValue"].toDouble(), inProperties["maxValue"].toDouble()};
    edit.mDecimals = inProperties["decimalPlaces"].toInt();
    edit.mIncrement = inProperties["increment"].toDouble();
    edit.mShiftIncrement = inProperties["shiftIncrement"].toDouble();
    edit.mCommandIncrement = inProperties["cmdIncrement"].toDouble();
    // Last, because the text is formatted with the decimals set above. With one decimal place,
    // 2.345 shows as "2.3", while the edit still holds 2.345.
    edit.SetValue(inProperties["value"].toDouble());
    return node;
}

UI_NodePtr MakePopup(const Properties& inProperties)
{
    auto popup = std::make_shared<UI_Popup>();
    for (const QString& item : inProperties["popupItems"].toStringList())
        popup->AddItem(item.toStdU16String());
    // Chooses the first item. For an empty list no item has the index 0, and the popup is left
    // without a selection.
    popup->SetValue(0);
    return popup;
}

UI_NodePtr MakeRadioGroup(const Properties& inProperties)
{
    auto node = std::make_shared<UI_RadioGroup>();
    auto& group = WidgetOf<detail::RadioGroupWidget>(*node);
    group.mRow->setSpacing(inProperties["spacing"].toInt());
    for (const QVariantMap& button : Entries(inProperties["buttons"], "button"))
        group.AddButton(button["id"].toString(), button["text"].toString());
    // The index is a position in the row, so the buttons have to be there first; the first one
    // added has the position 0.
    node->SetIndex(inProperties["index"].toInt());
    return node;
}

// Keyed by the class name just as a description spells it. The keys are views of literals, which
// last as long as the program. A class that is not listed here makes the whole build throw, so a
// new control needs a line with a maker that fits its widget.
const std::map<std::string_view, UI_NodePtr (*)(const Properties&)> kMakers{
    {"velaui::loomcontracts::UI_LoomDialogBase", MakeDialog},
    {"velaui::ui::UI_SubView", MakePlain<UI_SubView>},
    {"velaui::controls::UI_Button", MakeButton},
    {"velaui::controls::UI_Checkbox", MakeWithText<UI_Checkbox, QAbstractButton>},
    {"velaui::controls::UI_Divider", MakePlain<UI_Divider>},
    {"velaui::controls::UI_HotTextNumber", MakeNumberEdit},
    {"velaui::controls::UI_PictureButton", MakeWithText<UI_PictureButton, QAbstractButton>},
    {"velaui::controls::UI_Popup", MakePopup},
    {"velaui::controls::UI_RadioGroup", MakeRadioGroup},
    {"velaui::controls::UI_SectionView", MakeSection},
    {"velaui::controls::UI_Slider", MakeSlider},
    {"velaui::controls::UI_StaticImage", MakeWithText<UI_StaticImage, QLabel>},
    {"velaui::controls::UI_StaticText", MakeWithText<UI_StaticText, QLabel>},
};

// Needs every one of these properties to be described: without "visible" the node is hidden, and
// without "bounds" its rectangle is empty and lies at the origin.
void ApplyCommonProperties(UI_Node& ioNode, const Properties& inProperties)
{
    const QVariantMap bounds = inProperties["bounds"].toMap();
    ioNode.UI_SetLocalRectF(
        {bounds["left"].toFloat(), bounds["top"].toFloat(), bounds["width"].toFloat(), bounds["height"].toFloat()});
    ioNode.UI_SetNodeID(inProperties["id"].toString().toStdString());
    ioNode.UI_Show(inProperties["visible"].toBool());
    WidgetOf(ioNode).setToolTip(inProperties["tooltip"].toString());
}

/// From the property map: a node has a section for each of its classes, and no two use the same name for a property.
NodeDescription DescribeArchivedNode(const QVariantMap& inNode)
{
    NodeDescription node{inNode["adapter"].toString().toStdString(), {}, {}};
    for (const QVariantMap& section : Entries(inNode["sections"], "section"))
        node.mProperties.insert(section);
    // The children are themselves a property from one of the sections, so the sections must be
    // merged before this. A node without them yields an empty list, which ends the recursion.
    for (const QVariantMap& child : Entries(node.mProperties.value("children"), "child"))
        node.mChildren.push_back(DescribeArchivedNode(child));
    return node;
}

// Parents are complete before their children are made, and children keep the order of the
// description. An exception from any depth discards the part of the tree built so far.
UI_NodePtr BuildNode(const NodeDescription& inDescription, NodeMap& ioNodes)
{
    const auto maker = kMakers.find(inDescription.mAdapter);
    VELA_THROW_IF(maker == kMakers.end(),
                  "The archive has a node of the unknown class \"" + inDescription.mAdapter + '"');

    UI_NodePtr node = maker->second(inDescription.mProperties);
    ApplyCommonProperties(*node, inDescription.mProperties);
    // Nodes without an id are left out. Of two nodes with the same id the map keeps the first,
    // counting a parent before its children, since emplace does not replace an entry.
    if (!node->UI_GetNodeID().empty())
        ioNodes.emplace(node->UI_GetNodeID(), node.get());
    for (const NodeDescription& child : inDescription.mChildren)
        node->ChildPushBack(BuildNode(child, ioNodes));
    return node;
}

} // namespace

// An empty archive gives a null node and leaves the caller's map as it was, even without an
// application.
UI_NodePtr UI_NodeBuilder::Build(NodeMap& outNodes) const
{
    if (mArchive.empty())
        return {};
    detail::RequireApplication();

    // A property map without a "root" gives a description with an empty class name, which
    // BuildNode then rejects.
    const NodeDescription root = detail::IsSprig(mArchive)
                                     ? detail::ReadSprig(mArchive)
                                     : DescribeArchivedNode(detail::ReadPropertyMap(mArchive).value("root").toMap());
    // Filled apart from the caller's map, so that a build that throws leaves that one untouched. A
    // successful build replaces its former contents.
    NodeMap nodes;
    UI_NodePtr built = BuildNode(root, nodes);
    outNodes = std::move(nodes);
    return built;
}

} // namespace velaui::ui
