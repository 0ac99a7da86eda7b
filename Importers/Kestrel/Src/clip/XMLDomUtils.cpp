#include "XMLDomUtils.h"

#include "Kiln/File.h"

#include <xercesc/framework/MemBufInputSource.hpp>

namespace XMLDomUtils {
namespace {

constexpr std::size_t kLargestDocument = 4 << 20;
constexpr XMLSize_t kMostEntityExpansions = 32;
constexpr XMLSize_t kMostAttributes = 1024;

} // namespace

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

void GuardedParser::startAttList(const xercesc::DTDElementDecl& /*inElement*/)
{
    throw xercesc::SAXException("Entities in the defaults of attributes are not counted");
}

void GuardedParser::entityDecl(const xercesc::DTDEntityDecl& inEntity, bool inIsParameter, bool inIsIgnored)
{
    if (inIsParameter)
        throw xercesc::SAXException("Parameter entities are not counted");
    XercesDOMParser::entityDecl(inEntity, inIsParameter, inIsIgnored);
}

void GuardedParser::startElement(const xercesc::XMLElementDecl& inElement, unsigned int inURI, const XMLCh* inPrefix,
                                 const xercesc::RefVectorOf<xercesc::XMLAttr>& inAttributes, XMLSize_t inAttributeCount,
                                 bool inIsEmpty, bool inIsRoot)
{
    if (inAttributeCount > kMostAttributes)
        throw xercesc::SAXException("The time for attributes grows with the square of their number");
    XercesDOMParser::startElement(inElement, inURI, inPrefix, inAttributes, inAttributeCount, inIsEmpty, inIsRoot);
}

bool ParseXMLDocument(GuardedParser& ioParser, velacore::UTF16View inPath, xercesc::DOMDocument** outDocument)
{
    try
    {
        // Xerces would take the path for a URL, and lose its letters outside ASCII in the C locale.
        std::string bytes;
        if (velacore::ResultFailed(Kiln::File::ReadWhole(inPath, kLargestDocument, bytes)) || bytes.empty())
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
