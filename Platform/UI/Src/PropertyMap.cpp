/*
 * Parses the XML of a property map into nested variants. ReadList, ReadArray and ReadValue call
 * one another as the elements nest, and each leaves the reader at the end of the element it was
 * called for, so that the caller's loop goes on with the next sibling. Errors are raised on the
 * XML reader itself and become one exception at the end of ReadDocument.
 */
#include "PropertyMap.h"

#include "Application.h"

#include "velacore/Exception.h"

#include <QXmlStreamReader>

#include <cmath>

namespace velaui::detail {
namespace {

/// After an error the reader finds no more elements, so every loop ends and the error is looked at once, at the end.
class PropertyMapReader
{
public:
    explicit PropertyMapReader(std::string_view inXML) : mXML(QByteArray(inXML.data(), std::ssize(inXML))) {}

    QVariantMap ReadDocument()
    {
        Enter(u"prop.map");
        Enter(u"prop.list");
        const QVariantMap map = ReadList();
        // Reads on to the end of the outermost element, so that malformed XML after the list is
        // noticed too.
        mXML.skipCurrentElement();
        VELA_THROW_IF(mXML.hasError(), "Malformed property map, line " + std::to_string(mXML.lineNumber()) + ": " +
                                           mXML.errorString().toStdString());
        return map;
    }

private:
    void Fail(const QString& inReason)
    {
        // Keeps the first error, since those that follow are mostly its consequences.
        if (!mXML.hasError())
            mXML.raiseError(inReason);
    }

    void Enter(QStringView inElement)
    {
        if (!mXML.readNextStartElement() || mXML.name() != inElement)
            Fail(QString("expected %1").arg(inElement));
    }

    QVariantMap ReadList()
    {
        QVariantMap map;
        while (mXML.readNextStartElement())
        {
            Enter(u"key");
            const QString key = mXML.readElementText();
            if (!mXML.readNextStartElement())
                Fail("a key without a value");
            map[key] = ReadValue();
            // Leaves the element around the key and its value. Without this, the loop would meet
            // that element's end and stop after the first entry.
            mXML.skipCurrentElement();
        }
        return map;
    }

    QVariantList ReadArray()
    {
        // An array begins with an element for its type, which has to be there but is not used:
        // each item's own element tells its type.
        Enter(u"array.type");
        mXML.skipCurrentElement();
        QVariantList items;
        while (mXML.readNextStartElement())
            items.append(ReadValue());
        return items;
    }

    QVariant ReadValue()
    {
        const QString element = mXML.name().toString();
        if (element == "prop.list")
            return ReadList();
        if (element == "array")
            return ReadArray();

        // Needed even for "true" and "false", to move the reader past their end.
        const QString text = mXML.readElementText();
        if (element == "true" || element == "false")
            return element == "true";
        if (element == "string" || element == "ustring")
            return Localize(text);

        bool isNumber = false;
        const double number = text.toDouble(&isNumber);
        // The toolkit also reads "inf" and "nan" as numbers, hence the test for a finite one.
        if ((element != "int" && element != "float") || !isNumber || !std::isfinite(number))
            Fail(QString("an unreadable %1").arg(element));
        return number;
    }

    QXmlStreamReader mXML;
};

} // namespace

QVariantMap ReadPropertyMap(std::string_view inXML)
{
    return PropertyMapReader(inXML).ReadDocument();
}

QString Localize(const QString& inText)
{
    if (!inText.startsWith("($$$/") || !inText.endsWith(')'))
        return inText;
    // Only the parentheses are taken off: "($$$/Key=Default)" is looked up as "$$$/Key=Default".
    return ToQString(velacore::config::Localize(inText.sliced(1).chopped(1).toStdString()));
}

} // namespace velaui::detail
