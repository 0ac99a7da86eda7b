#pragma once

// The host has initialised Xerces before the first selector.

#include "velacore/Strings.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/SecurityManager.hpp>

namespace XMLDomUtils {

/// For outside input: it loads nothing that a document refers to, and throws at one that is not well-formed or could
/// keep it busy without end.
class GuardedParser final : public xercesc::XercesDOMParser
{
public:
    GuardedParser();

private:
    // What the security manager does not limit.
    void startAttList(const xercesc::DTDElementDecl& inElement) override;
    void entityDecl(const xercesc::DTDEntityDecl& inEntity, bool inIsParameter, bool inIsIgnored) override;
    void startElement(const xercesc::XMLElementDecl& inElement, unsigned int inURI, const XMLCh* inPrefix,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>& inAttributes, XMLSize_t inAttributeCount,
                      bool inIsEmpty, bool inIsRoot) override;

    xercesc::SecurityManager mSecurityManager;
    xercesc::HandlerBase mThrowOnFatalError; ///< Without a handler, errors are only counted.
};

/// False, with `outDocument` untouched, for a file that cannot be read or that the parser refuses. The document stays
/// the parser's.
bool ParseXMLDocument(GuardedParser& ioParser, velacore::UTF16View inPath, xercesc::DOMDocument** outDocument);

/// The first child element of exactly this name. Null when there is none, or no parent.
const xercesc::DOMElement* FindChildElement(const xercesc::DOMNode* inParent, velacore::UTF16View inName);

/// Leaves `outValue` as it is when the element or the attribute is missing.
void GetAttributeString(const xercesc::DOMElement* inElement, const char16_t* inName, velacore::UTF16String& outValue);

} // namespace XMLDomUtils
