#pragma once

// The host has initialised Xerces before the first selector.

#include "velacore/Strings.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <string>
#include <unordered_set>

namespace XMLDomUtils {

/// For outside input: it loads nothing that a document refers to, and throws at one that is not well-formed or whose
/// cost is not bounded by its size. One parse at a time.
class GuardedParser final : public xercesc::XercesDOMParser
{
public:
    GuardedParser();

private:
    // What the security manager does not limit.
    void startDocument() override;
    void startAttList(const xercesc::DTDElementDecl& inElement) override;
    void entityDecl(const xercesc::DTDEntityDecl& inEntity, bool inIsParameter, bool inIsIgnored) override;
    void elementDecl(const xercesc::DTDElementDecl& inElement, bool inIsIgnored) override;
    void notationDecl(const xercesc::XMLNotationDecl& inNotation, bool inIsIgnored) override;
    void startElement(const xercesc::XMLElementDecl& inElement, unsigned int inURI, const XMLCh* inPrefix,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>& inAttributes, XMLSize_t inAttributeCount,
                      bool inIsEmpty, bool inIsRoot) override;
    void endElement(const xercesc::XMLElementDecl& inElement, unsigned int inURI, bool inIsRoot,
                    const XMLCh* inPrefix) override;
    void docCharacters(const XMLCh* inCharacters, XMLSize_t inLength, bool inIsCData) override;
    void docComment(const XMLCh* inComment) override;
    void docPI(const XMLCh* inTarget, const XMLCh* inData) override;

    void AddNodes(XMLSize_t inCount);
    void AddDeclaration();
    void AddName(const XMLCh* inName);

    xercesc::SecurityManager mSecurityManager;
    xercesc::HandlerBase mThrowOnFatalError; ///< Without a handler, errors are only counted.
    XMLSize_t mNodes = 0;
    XMLSize_t mDeclarations = 0;
    XMLSize_t mComments = 0;
    std::unordered_set<std::u16string> mNames; ///< Of elements and attributes.
    int mDepth = 0;
};

/// False, with `outDocument` untouched, for a file that cannot be read or that the parser refuses. The document stays
/// the parser's.
bool ParseXMLDocument(GuardedParser& ioParser, velacore::UTF16View inPath, xercesc::DOMDocument** outDocument);

/// The first child element of exactly this name. Null when there is none, or no parent.
const xercesc::DOMElement* FindChildElement(const xercesc::DOMNode* inParent, velacore::UTF16View inName);

/// Leaves `outValue` as it is when the element or the attribute is missing.
void GetAttributeString(const xercesc::DOMElement* inElement, const char16_t* inName, velacore::UTF16String& outValue);

} // namespace XMLDomUtils
