/*
 * Converts between bytes and a Xerces DOM tree, and edits that tree through UTF-8 names and
 * values. Layout is kept in the tree as text nodes: adding a child creates its line break, and
 * removing one takes the break away again. The elements handed out are plain pointers and
 * references into their document, so they must not outlive it.
 */
#include "Xml.h"

#include "VireoSDK/SidecarParser.h"
#include "velacore/Strings.h"

#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>

namespace VireoSDK::Xml {

using namespace xercesc;
using velacore::UTF16ToUTF8;
using velacore::UTF8ToUTF16;

namespace {

constexpr std::size_t kIndentWidth = 2;

// Null gives false, so callers can pass a sibling or last child that may not exist.
bool IsWhiteSpace(const DOMNode* inNode)
{
    return inNode && inNode->getNodeType() == DOMNode::TEXT_NODE &&
           std::u16string_view(inNode->getNodeValue()).find_first_not_of(u" \t\r\n") == std::u16string_view::npos;
}

/// A line feed and the indentation of the element's tags.
DOMText* MakeLineBreak(const Element& inElement)
{
    std::u16string text = u"\n";
    // Walks up to the document node, so the element must already be in the tree. The root gets no
    // spaces, its child 2 and its grandchild 4.
    for (const DOMNode* node = inElement.getParentNode(); node->getParentNode(); node = node->getParentNode())
        text.append(kIndentWidth, u' ');
    return inElement.getOwnerDocument()->createTextNode(text.c_str());
}

/// Xerces' exceptions have no common base, and none of them is a std::exception.
template <class Work>
std::invoke_result_t<Work> NothingOnError(Work inWork)
{
    try
    {
        return inWork();
    }
    catch (const OutOfMemoryException&)
    {
    }
    catch (const SAXException&)
    {
    }
    catch (const XMLException&)
    {
    }
    catch (const DOMException&)
    {
    }
    // The empty value of the result type: a null Document or no string.
    return {};
}

} // namespace

Document Parse(std::string_view inBytes)
{
    // Xerces sets this pointer when it is initialised and clears it when it terminates.
    const bool xercesIsInitialized = XMLPlatformUtils::fgTransService != nullptr;
    if (!xercesIsInitialized)
        return nullptr;
    return NothingOnError([&]() -> Document {
        SidecarParser parser;
        // Adopting takes the tree from the parser, which would otherwise destroy it on leaving
        // this scope.
        return parser.Parse(inBytes) ? Document(parser.adoptDocument()) : nullptr;
    });
}

std::optional<std::string> Serialize(const DOMDocument& inDocument)
{
    return NothingOnError([&]() -> std::optional<std::string> {
        DOMImplementation& implementation = *inDocument.getImplementation();
        const std::unique_ptr<DOMLSSerializer, Release> serializer(implementation.createLSSerializer());
        const std::unique_ptr<DOMLSOutput, Release> output(implementation.createLSOutput());
        MemBufFormatTarget target;
        output->setByteStream(&target);
        output->setEncoding(u"UTF-8");
        if (!serializer->write(&inDocument, output.get()))
            return std::nullopt;
        // White space after the root element is not kept in a DOM, so this line feed does not pile
        // up over repeated loads and saves.
        return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen()) + '\n';
    });
}

Element* FindChild(const Element* inParent, const char* inName)
{
    const std::u16string name = UTF8ToUTF16(inName);
    Element* child = inParent ? inParent->getFirstElementChild() : nullptr;
    // Compares the whole tag name, any prefix included; among duplicates the first wins.
    while (child && name != child->getTagName())
        child = child->getNextElementSibling();
    return child;
}

Attributes GetAttributes(const Element* inElement)
{
    Attributes attributes;
    const DOMNamedNodeMap* nodes = inElement ? inElement->getAttributes() : nullptr;
    for (XMLSize_t index = 0; nodes && index < nodes->getLength(); ++index)
    {
        const DOMNode& node = *nodes->item(index);
        attributes.emplace(UTF16ToUTF8(node.getNodeName()), UTF16ToUTF8(node.getNodeValue()));
    }
    return attributes;
}

std::string GetAttribute(const Element* inElement, const char* inName)
{
    // A missing attribute and an empty one both read as "" here; GetAttributes tells them apart.
    return inElement ? UTF16ToUTF8(inElement->getAttribute(UTF8ToUTF16(inName).c_str())) : "";
}

void SetAttribute(Element& ioElement, const char* inName, std::string_view inValue)
{
    ioElement.setAttribute(UTF8ToUTF16(inName).c_str(), UTF8ToUTF16(inValue).c_str());
}

void RemoveAttribute(Element& ioElement, const char* inName)
{
    ioElement.removeAttribute(UTF8ToUTF16(inName).c_str());
}

Element& AddChild(Element& ioParent, const char* inName, Element* inBefore)
{
    // Gives the parent's end tag a line of its own: an empty root becomes a start tag, a line feed
    // and an end tag, and the child then goes before that line feed.
    if (!inBefore && !IsWhiteSpace(ioParent.getLastChild()))
        ioParent.appendChild(MakeLineBreak(ioParent));

    DOMNode* next = inBefore ? inBefore : ioParent.getLastChild();
    // Stepping back over the white space leaves it in front of `inBefore`, which so keeps its own
    // indentation.
    if (inBefore && IsWhiteSpace(inBefore->getPreviousSibling()))
        next = inBefore->getPreviousSibling();

    Element* child = ioParent.getOwnerDocument()->createElement(UTF8ToUTF16(inName).c_str());
    ioParent.insertBefore(child, next);
    // Made only after the child is inserted, because the indentation is counted from its
    // ancestors.
    ioParent.insertBefore(MakeLineBreak(*child), child);
    return *child;
}

Element& FindOrAddChild(Element& ioParent, const char* inName)
{
    Element* child = FindChild(&ioParent, inName);
    return child ? *child : AddChild(ioParent, inName);
}

void RemoveIfEmpty(Element& ioElement)
{
    // Any child node counts as content, even a comment or white space alone.
    if (ioElement.hasAttributes() || ioElement.hasChildNodes())
        return;
    DOMNode& parent = *ioElement.getParentNode();
    // Only the break before the element goes; the one after it still indents the next sibling or
    // the parent's end tag.
    if (IsWhiteSpace(ioElement.getPreviousSibling()))
        parent.removeChild(ioElement.getPreviousSibling());
    parent.removeChild(&ioElement);
}

} // namespace VireoSDK::Xml
