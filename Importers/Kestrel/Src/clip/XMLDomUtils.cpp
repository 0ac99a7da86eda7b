#include "XMLDomUtils.h"

#include "Kiln/File.h"
#include "velacore/SidecarLimits.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

namespace XMLDomUtils {

using namespace velacore::sidecar;

GuardedParser::GuardedParser()
{
    // Nobody would look at the verdict, and validating against a crafted content model overflows the stack.
    setValidationScheme(Val_Never);
    setDoNamespaces(false);
    setDoSchema(false);
    setValidationSchemaFullChecking(false);
    setDisableDefaultEntityResolution(true);
    setLoadExternalDTD(false);
    setCreateEntityReferenceNodes(false);

    mSecurityManager.setEntityExpansionLimit(kMostEntityExpansions);
    setSecurityManager(&mSecurityManager);
    setErrorHandler(&mThrowOnFatalError);
}

void GuardedParser::startDocument()
{
    mNodes = mDeclarations = mComments = 0;
    mNames.clear();
    mDepth = 0;
    XercesDOMParser::startDocument();
}

void GuardedParser::startAttList(const xercesc::DTDElementDecl& /*inElement*/)
{
    throw xercesc::SAXException("Entities in the defaults of attributes are not counted");
}

void GuardedParser::entityDecl(const xercesc::DTDEntityDecl& inEntity, bool inIsParameter, bool inIsIgnored)
{
    if (inIsParameter)
        throw xercesc::SAXException("Parameter entities are not counted");
    // Expansions inside an attribute value are not reported, so what they could add is bounded here.
    if (inEntity.getValueLen() > kLongestEntity)
        throw xercesc::SAXException("An entity may be expanded many times");
    AddDeclaration();
    XercesDOMParser::entityDecl(inEntity, inIsParameter, inIsIgnored);
}

void GuardedParser::elementDecl(const xercesc::DTDElementDecl& inElement, bool inIsIgnored)
{
    AddDeclaration();
    XercesDOMParser::elementDecl(inElement, inIsIgnored);
}

void GuardedParser::notationDecl(const xercesc::XMLNotationDecl& inNotation, bool inIsIgnored)
{
    AddDeclaration();
    XercesDOMParser::notationDecl(inNotation, inIsIgnored);
}

void GuardedParser::startElement(const xercesc::XMLElementDecl& inElement, unsigned int inURI, const XMLCh* inPrefix,
                                 const xercesc::RefVectorOf<xercesc::XMLAttr>& inAttributes, XMLSize_t inAttributeCount,
                                 bool inIsEmpty, bool inIsRoot)
{
    if (inAttributeCount > kMostAttributes)
        throw xercesc::SAXException("The time for attributes grows with the square of their number");
    if (++mDepth > kDeepestNesting)
        throw xercesc::SAXException("Nesting too deep");
    AddNodes(1 + inAttributeCount);
    AddName(inElement.getFullName());
    for (XMLSize_t index = 0; index < inAttributeCount; ++index)
        AddName(inAttributes.elementAt(index)->getQName());
    XercesDOMParser::startElement(inElement, inURI, inPrefix, inAttributes, inAttributeCount, inIsEmpty, inIsRoot);
}

void GuardedParser::endElement(const xercesc::XMLElementDecl& inElement, unsigned int inURI, bool inIsRoot,
                               const XMLCh* inPrefix)
{
    --mDepth;
    XercesDOMParser::endElement(inElement, inURI, inIsRoot, inPrefix);
}

void GuardedParser::docCharacters(const XMLCh* inCharacters, XMLSize_t inLength, bool inIsCData)
{
    if (inIsCData)
        AddNodes(1);
    XercesDOMParser::docCharacters(inCharacters, inLength, inIsCData);
}

void GuardedParser::docComment(const XMLCh* inComment)
{
    if (++mComments > kMostComments)
        throw xercesc::SAXException("Too many comments");
    AddNodes(1);
    XercesDOMParser::docComment(inComment);
}

void GuardedParser::docPI(const XMLCh* inTarget, const XMLCh* inData)
{
    AddNodes(1);
    XercesDOMParser::docPI(inTarget, inData);
}

void GuardedParser::AddNodes(XMLSize_t inCount)
{
    if ((mNodes += inCount) > kMostNodes)
        throw xercesc::SAXException("Too many nodes");
}

void GuardedParser::AddDeclaration()
{
    if (++mDeclarations > kMostDeclarations)
        throw xercesc::SAXException("Too many declarations");
}

void GuardedParser::AddName(const XMLCh* inName)
{
    if (mNames.emplace(inName).second && mNames.size() > kMostNames)
        throw xercesc::SAXException("Too many names");
}

bool ParseXMLDocument(GuardedParser& ioParser, velacore::UTF16View inPath, xercesc::DOMDocument** outDocument)
{
    try
    {
        // Xerces would take the path for a URL, and lose its letters outside ASCII in the C locale.
        std::string bytes;
        if (velacore::ResultFailed(Kiln::File::ReadWhole(inPath, kMostBytes, bytes)) || bytes.empty() ||
            !HasBoundedElementDeclarations(bytes))
            return false;

        ioParser.parse(
            xercesc::MemBufInputSource(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), u"document"));
        *outDocument = ioParser.getDocument();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

const xercesc::DOMElement* FindChildElement(const xercesc::DOMNode* inParent, velacore::UTF16View inName)
{
    for (auto* child = inParent ? inParent->getFirstChild() : nullptr; child; child = child->getNextSibling())
        if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE && child->getNodeName() == inName)
            return static_cast<const xercesc::DOMElement*>(child);
    return nullptr;
}

void GetAttributeString(const xercesc::DOMElement* inElement, const char16_t* inName, velacore::UTF16String& outValue)
{
    if (const xercesc::DOMAttr* attribute = inElement ? inElement->getAttributeNode(inName) : nullptr)
        outValue = attribute->getValue();
}

} // namespace XMLDomUtils
