/*
 * Turns the XML of a sprig layout into a tree of node descriptions in a single forward pass.
 * ReadDocument finds the first view, and ReadView and ReadContents call each other down the tree,
 * each leaving the reader at the end of the element it was given. Errors are raised in the XML
 * reader itself, which stops the loops, and ReadDocument throws them at the end. A reader
 * therefore serves for one document.
 */
#include "SprigReader.h"

#include "PropertyMap.h"

#include "velacore/Exception.h"

#include <QPointF>
#include <QXmlStreamReader>

#include <cmath>
#include <map>

namespace velaui::detail {
namespace {

constexpr QStringView kDocument = u"sprig";
constexpr QStringView kRow = u"ok_cancel_row";
constexpr QStringView kPopupItem = u"popup_item";
constexpr QStringView kRadioButton = u"radio_button";
constexpr const char* kBounds[] = {"left", "top", "width", "height"};

const std::map<QStringView, const char*> kAdapters{
    {u"dialog", "velaui::loomcontracts::UI_LoomDialogBase"},
    {u"image", "velaui::controls::UI_StaticImage"},
    {u"static_text", "velaui::controls::UI_StaticText"},
    {u"popup", "velaui::controls::UI_Popup"},
    {u"slider", "velaui::controls::UI_Slider"},
    {u"subview", "velaui::ui::UI_SubView"},
    {u"radiogroup", "velaui::controls::UI_RadioGroup"},
    {u"separator", "velaui::controls::UI_Divider"},
    {u"button", "velaui::controls::UI_Button"},
};
constexpr char kPictureButton[] = "velaui::controls::UI_PictureButton";

/// As the property map's reader: after an error no more elements are found, and the error is looked at once.
class SprigReader
{
public:
    // The byte array is a deep copy, so the caller's text need not outlive the reader.
    explicit SprigReader(std::string_view inXML) : mXML(QByteArray(inXML.data(), std::ssize(inXML))) {}

    NodeDescription ReadDocument()
    {
        NodeDescription root;
        if (!mXML.readNextStartElement() || mXML.name() != kDocument || !mXML.readNextStartElement())
            Fail("expected a view in a sprig document");
        else
            root = ReadView({});
        // Reads on to the end of the document element, so that malformed text after the first view
        // is reported too. Further views there are skipped.
        mXML.skipCurrentElement();
        VELA_THROW_IF(mXML.hasError(), "Malformed layout, line " + std::to_string(mXML.lineNumber()) + ": " +
                                           mXML.errorString().toStdString());
        return root;
    }

private:
    void Fail(const QString& inReason)
    {
        // Keeps the first error, which is the cause; later ones may only follow from it.
        if (!mXML.hasError())
            mXML.raiseError(inReason);
    }

    /// Where the element puts its view, moved by the origin of the row around it.
    QVariantMap ReadBounds(QPointF inOrigin)
    {
        QVariantMap bounds;
        for (const QString name : kBounds)
        {
            bool isNumber = false;
            const double value = mXML.attributes().value(name).toDouble(&isNumber);
            // A missing attribute fails as well, since empty text is no number. The loop runs on
            // with a 0 that nobody gets to see, because ReadDocument throws.
            if (!isNumber || !std::isfinite(value))
                Fail(QString("a view without a %1").arg(name));
            bounds[name] = value;
        }
        bounds["left"] = bounds["left"].toDouble() + inOrigin.x();
        bounds["top"] = bounds["top"].toDouble() + inOrigin.y();
        return bounds;
    }

    NodeDescription ReadView(QPointF inOrigin)
    {
        const auto adapter = kAdapters.find(mXML.name());
        if (adapter == kAdapters.end())
        {
            Fail(QString("a view of the unknown kind \"%1\"").arg(mXML.name()));
            return {};
        }

        // Views are visible unless an attribute says otherwise, as the attributes overwrite this
        // default.
        NodeDescription view{adapter->second, {{"visible", true}}, {}};
        for (const QXmlStreamAttribute& attribute : mXML.attributes())
            view.mProperties[attribute.name().toString()] = Localize(attribute.value().toString());
        // Comes after the attributes, so the numeric rectangle replaces any attribute called
        // "bounds".
        view.mProperties["bounds"] = ReadBounds(inOrigin);
        // The attribute is text here, which counts as false when it is empty, "0" or "false".
        if (view.mProperties["picture"].toBool())
            view.mAdapter = kPictureButton;
        // Children start from a zero origin, because their bounds are relative to this view. Only
        // a row passes on an offset.
        ReadContents(view, {});
        return view;
    }

    void ReadContents(NodeDescription& ioView, QPointF inOrigin)
    {
        while (mXML.readNextStartElement())
        {
            if (mXML.name() == kPopupItem)
                AddItem(ioView.mProperties);
            else if (mXML.name() == kRadioButton)
                AddRadioButton(ioView.mProperties);
            else if (mXML.name() == kRow)
            {
                // Must be read before the reader moves to the row's contents. A row at left 10
                // puts a button with left 5 at 15 in the parent; nested rows add up. The row needs
                // a width and height too, though only its corner is used.
                const QVariantMap row = ReadBounds(inOrigin);
                ReadContents(ioView, {row["left"].toDouble(), row["top"].toDouble()});
            }
            else
                ioView.mChildren.push_back(ReadView(inOrigin));
        }
    }

    void AddItem(QVariantMap& ioPopup)
    {
        // toList gives a copy, so the longer list has to be stored again.
        QVariantList items = ioPopup["popupItems"].toList();
        items.append(Text("text"));
        ioPopup["popupItems"] = items;
        // Moves past the item's end tag. Otherwise the loop in ReadContents would take that tag
        // for the end of the parent and drop the remaining siblings.
        mXML.skipCurrentElement();
    }

    /// As the list of entries "button-0", "button-1" and so on, with their count.
    void AddRadioButton(QVariantMap& ioGroup)
    {
        QVariantMap buttons = ioGroup["buttons"].toMap();
        // The count is 0 for the first button, as the map is still empty. Two buttons give
        // "button-0", "button-1" and a count of 2. If several are selected, the last one sets the
        // index.
        const int index = buttons["count"].toInt();
        if (mXML.attributes().value("selected") == u"true")
            ioGroup["index"] = index;
        const QVariantMap button{{"id", Text("id")}, {"text", Text("text")}};
        buttons[QString("button-%1").arg(index)] = button;
        buttons["count"] = index + 1;
        ioGroup["buttons"] = buttons;
        mXML.skipCurrentElement();
    }

    /// An attribute's localised text. The makers of nodes read a number or a truth from it as they need.
    QString Text(const QString& inAttribute) const { return Localize(mXML.attributes().value(inAttribute).toString()); }

    QXmlStreamReader mXML;
};

} // namespace

// Looks no further than the document element, so a text that passes can still make ReadSprig
// throw. Empty text gives false.
bool IsSprig(std::string_view inXML)
{
    QXmlStreamReader xml(QByteArray(inXML.data(), std::ssize(inXML)));
    return xml.readNextStartElement() && xml.name() == kDocument;
}

NodeDescription ReadSprig(std::string_view inXML)
{
    return SprigReader(inXML).ReadDocument();
}

} // namespace velaui::detail
