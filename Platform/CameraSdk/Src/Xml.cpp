#include "Xml.h"

#include "velacore/SidecarLimits.h"
#include "velacore/Strings.h"

#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

#include <unordered_set>

namespace VireoSDK::Xml {

using namespace xercesc;
using velacore::UTF16ToUTF8;
using velacore::UTF8ToUTF16;

namespace {

using namespace velacore::sidecar;

constexpr std::size_t kIndentWidth = 2;

/// Refuses what a security manager does not count and could keep it busy without end or cost far more than its size:
/// entities that multiply inside the document type or inside attributes, floods of nodes, names or declarations, deep
/// nesting, and a flood of attributes, whose cost is the square of their number. One parse for each parser.
class WaryParser final : public XercesDOMParser
{
    static void RefuseIf(bool inCondition)
    {
        if (inCondition)
            throw SAXException();
    }

    void startAttList(const DTDElementDecl& /*inElement*/) override { RefuseIf(true); }

    void entityDecl(const DTDEntityDecl& inEntity, bool inIsParameter, bool inIsIgnored) override
    {
        RefuseIf(inIsParameter);
        // Expansions inside an attribute value are not reported, so what they could add is bounded here.
        RefuseIf(inEntity.getValueLen() > kLongestEntity);
        AddDeclaration();
        XercesDOMParser::entityDecl(inEntity, inIsParameter, inIsIgnored);
    }

    void elementDecl(const DTDElementDecl& inElement, bool inIsIgnored) override
    {
        AddDeclaration();
        XercesDOMParser::elementDecl(inElement, inIsIgnored);
    }

    void notationDecl(const XMLNotationDecl& inNotation, bool inIsIgnored) override
    {
        AddDeclaration();
        XercesDOMParser::notationDecl(inNotation, inIsIgnored);
    }

    void startElement(const XMLElementDecl& inElement, unsigned int inURI, const XMLCh* inPrefix,
                      const RefVectorOf<XMLAttr>& inAttributes, XMLSize_t inCount, bool inIsEmpty,
                      bool inIsRoot) override
    {
        RefuseIf(inCount > kMostAttributes);
        RefuseIf(++mDepth > kDeepestNesting);
        AddNodes(1 + inCount);
        AddName(inElement.getFullName());
        for (XMLSize_t index = 0; index < inCount; ++index)
            AddName(inAttributes.elementAt(index)->getQName());
        XercesDOMParser::startElement(inElement, inURI, inPrefix, inAttributes, inCount, inIsEmpty, inIsRoot);
    }

    void endElement(const XMLElementDecl& inElement, unsigned int inURI, bool inIsRoot, const XMLCh* inPrefix) override
    {
        --mDepth;
        XercesDOMParser::endElement(inElement, inURI, inIsRoot, inPrefix);
    }

    void docCharacters(const XMLCh* inCharacters, XMLSize_t inLength, bool inIsCData) override
    {
        if (inIsCData)
            AddNodes(1);
        XercesDOMParser::docCharacters(inCharacters, inLength, inIsCData);
    }

    void docComment(const XMLCh* inComment) override
    {
        RefuseIf(++mComments > kMostComments);
        AddNodes(1);
        XercesDOMParser::docComment(inComment);
    }

    void docPI(const XMLCh* inTarget, const XMLCh* inData) override
    {
        AddNodes(1);
        XercesDOMParser::docPI(inTarget, inData);
    }

    void AddNodes(XMLSize_t inCount)
    {
        mNodes += inCount;
        RefuseIf(mNodes > kMostNodes);
    }

    void AddDeclaration() { RefuseIf(++mDeclarations > kMostDeclarations); }

    void AddName(const XMLCh* inName) { RefuseIf(mNames.emplace(inName).second && mNames.size() > kMostNames); }

    XMLSize_t mNodes = 0;
    XMLSize_t mDeclarations = 0;
    XMLSize_t mComments = 0;
    std::unordered_set<std::u16string> mNames; ///< Of elements and attributes.
    int mDepth = 0;
};

bool IsWhiteSpace(const DOMNode* inNode)
{
    return inNode && inNode->getNodeType() == DOMNode::TEXT_NODE &&
           std::u16string_view(inNode->getNodeValue()).find_first_not_of(u" \t\r\n") == std::u16string_view::npos;
}

/// A line feed and the indentation of the element's tags.
DOMText* MakeLineBreak(const Element& inElement)
{
    std::u16string text = u"\n";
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
    return {};
}

} // namespace

Document Parse(std::string_view inBytes)
{
    const bool xercesIsInitialized = XMLPlatformUtils::fgTransService != nullptr;
    if (!xercesIsInitialized || !HasBoundedElementDeclarations(inBytes))
        return nullptr;

    return NothingOnError([&]() -> Document {
        HandlerBase throwOnFatalError;
        SecurityManager limits;
        limits.setEntityExpansionLimit(kMostEntityExpansions);

        WaryParser parser;
        parser.setErrorHandler(&throwOnFatalError);
        parser.setSecurityManager(&limits);
        parser.setDisableDefaultEntityResolution(true);
        parser.setLoadExternalDTD(false);
        parser.setCreateEntityReferenceNodes(false);
        parser.parse(MemBufInputSource(reinterpret_cast<const XMLByte*>(inBytes.data()), inBytes.size(), u"sidecar"));

        Document document(parser.adoptDocument());
        if (!document || !document->getDocumentElement())
            return nullptr;
        return document;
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
        return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen()) + '\n';
    });
}

Element* FindChild(const Element* inParent, const char* inName)
{
    const std::u16string name = UTF8ToUTF16(inName);
    Element* child = inParent ? inParent->getFirstElementChild() : nullptr;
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
    if (!inBefore && !IsWhiteSpace(ioParent.getLastChild()))
        ioParent.appendChild(MakeLineBreak(ioParent));

    DOMNode* next = inBefore ? inBefore : ioParent.getLastChild();
    if (inBefore && IsWhiteSpace(inBefore->getPreviousSibling()))
        next = inBefore->getPreviousSibling();

    Element* child = ioParent.getOwnerDocument()->createElement(UTF8ToUTF16(inName).c_str());
    ioParent.insertBefore(child, next);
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
    if (ioElement.hasAttributes() || ioElement.hasChildNodes())
        return;
    DOMNode& parent = *ioElement.getParentNode();
    if (IsWhiteSpace(ioElement.getPreviousSibling()))
        parent.removeChild(ioElement.getPreviousSibling());
    parent.removeChild(&ioElement);
}

} // namespace VireoSDK::Xml
