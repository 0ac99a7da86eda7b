#include "XMLDomUtils.h"

#include "Kiln/File.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <vector>

namespace XMLDomUtils {
namespace {

constexpr std::uint64_t kLargestDocument = 4 << 20;
constexpr XMLSize_t kMostEntityExpansions = 32;

/// Xerces would take the path for a URL, and lose its letters outside ASCII in the C locale.
bool ReadDocument(velacore::UTF16View inPath, std::vector<XMLByte>& outBytes)
{
    Kiln::File file;
    if (velacore::ResultFailed(file.Open(inPath)) || file.SizeOnDisk() > kLargestDocument)
        return false;
    outBytes.resize(file.SizeOnDisk());
    return !outBytes.empty() && !velacore::ResultFailed(file.Read(outBytes.data(), outBytes.size()));
}

/// Lends the parser what it needs to refuse a bad document. Without a handler it would only count the errors.
class ScopedStrictness
{
public:
    explicit ScopedStrictness(xercesc::XercesDOMParser& ioParser) : mParser(ioParser)
    {
        mSecurityManager.setEntityExpansionLimit(kMostEntityExpansions);
        mParser.setSecurityManager(&mSecurityManager);
        mParser.setErrorHandler(&mThrowOnFatalError);
    }

    ~ScopedStrictness()
    {
        mParser.setErrorHandler(nullptr);
        mParser.setSecurityManager(nullptr);
    }

private:
    xercesc::XercesDOMParser& mParser;
    xercesc::SecurityManager mSecurityManager;
    xercesc::HandlerBase mThrowOnFatalError;
};

} // namespace

bool ParseXMLDocument(xercesc::XercesDOMParser& ioParser, velacore::UTF16View inPath,
                      xercesc::DOMDocument** outDocument)
{
    try
    {
        std::vector<XMLByte> bytes;
        if (!ReadDocument(inPath, bytes))
            return false;

        ioParser.setValidationScheme(xercesc::XercesDOMParser::Val_Auto);
        ioParser.setDoNamespaces(false);
        ioParser.setDoSchema(false);
        ioParser.setValidationSchemaFullChecking(false);
        ioParser.setDisableDefaultEntityResolution(true);

        const ScopedStrictness strictness(ioParser);
        ioParser.parse(xercesc::MemBufInputSource(bytes.data(), bytes.size(), u"document"));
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
