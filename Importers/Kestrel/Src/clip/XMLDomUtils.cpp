/*
 * Reads a sidecar into a DOM document and looks up elements and attributes in it. The lookups
 * accept null, so a caller can chain them down a path and a missing level carries through to the
 * end.
 */
#include "XMLDomUtils.h"

#include "Kiln/File.h"

namespace XMLDomUtils {

bool ParseXMLDocument(VireoSDK::SidecarParser& ioParser, velacore::UTF16View inPath, xercesc::DOMDocument** outDocument)
{
    try
    {
        // Xerces would take the path for a URL, and lose its letters outside ASCII in the C locale.
        std::string bytes;
        if (velacore::ResultFailed(Kiln::File::ReadWhole(inPath, VireoSDK::sidecar::kMostBytes, bytes)) ||
            !ioParser.Parse(bytes))
            return false;
        *outDocument = ioParser.getDocument();
        return true;
    }
    catch (...)
    {
        // Xerces exceptions do not derive from std::exception, so it takes a catch of everything
        // to keep them in.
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
    // The node tells a missing attribute from an empty one; getAttribute gives an empty string for
    // both.
    if (const xercesc::DOMAttr* attribute = inElement ? inElement->getAttributeNode(inName) : nullptr)
        outValue = attribute->getValue();
}

} // namespace XMLDomUtils
