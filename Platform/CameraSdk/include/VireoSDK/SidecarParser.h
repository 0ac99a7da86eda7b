#pragma once

// Whoever reads a clip's sidecar by this parser takes exactly the sidecars that the SDK takes. Xerces must have been
// initialised.

#include "VireoSDK/SidecarLimits.h"

#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <string>
#include <string_view>
#include <unordered_set>

namespace VireoSDK {

/// Loads nothing that a sidecar refers to, and refuses one whose cost is not bounded by its size by the limits of
/// `VireoSDK::sidecar`: what a security manager does not count could keep the parser busy without end, or cost far
/// more than the sidecar's size. One parse at a time, on one thread.
class SidecarParser final : public xercesc::XercesDOMParser
{
public:
    SidecarParser();

    /// False for bytes that are not well-formed or that go beyond a limit; no exception leaves it. The document is the
    /// parser's until it is adopted, and goes with the next parse.
    bool Parse(std::string_view inBytes);

private:
    void startDocument() override;
    void startIntSubset() override;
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

    std::string_view mBytes; ///< Those of the parse that runs.
    xercesc::SecurityManager mSecurityManager;
    xercesc::HandlerBase mThrowOnFatalError; ///< Without a handler, errors are only counted.
    XMLSize_t mNodes = 0;
    XMLSize_t mDeclarations = 0;
    XMLSize_t mComments = 0;
    std::unordered_set<std::u16string> mNames; ///< Of elements and attributes.
    int mDepth = 0;
};

} // namespace VireoSDK
