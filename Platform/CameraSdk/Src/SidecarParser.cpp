#include "VireoSDK/SidecarParser.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLRecognizer.hpp>
#include <xercesc/internal/ReaderMgr.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

#include <algorithm>
#include <memory>

namespace VireoSDK {

using namespace sidecar;
using namespace xercesc;

namespace {

[[noreturn]] void Refuse(const char* inWhy)
{
    throw SAXException(inWhy);
}

/// Reads the content model of an element declaration by the grammar of XML. The parser builds a model as it reads it,
/// and leaks what it has built when it meets a fault in it; a sidecar is read for every question, so a model that
/// the grammar does not allow is refused before the parser reads it.
class ContentModel
{
public:
    /// From just after "<!ELEMENT"; whether the declaration is sound up to its '>'.
    static bool IsSound(std::u16string_view inDeclaration) { return ContentModel(inDeclaration).ReadDeclaration(); }

private:
    /// Deeper models than any real one; the bound keeps the reading off the end of the stack.
    static constexpr int kDeepestGroup = 64;

    explicit ContentModel(std::u16string_view inText) : mText(inText) {}

    bool ReadDeclaration()
    {
        if (!SkipBlanks() || !ReadName() || !SkipBlanks())
            return false;
        if (!Take(u"EMPTY") && !Take(u"ANY") && !ReadMixed() && !(ReadGroup(0) && TakeRepeat()))
            return false;
        SkipBlanks();
        return Take(u">");
    }

    /// "(#PCDATA)" or "(#PCDATA|a|b)*".
    bool ReadMixed()
    {
        const std::size_t start = mAt;
        if (!Take(u"("))
            return false;
        SkipBlanks();
        if (!Take(u"#PCDATA"))
        {
            mAt = start;
            return false;
        }
        bool hasNames = false;
        for (SkipBlanks(); Take(u"|"); SkipBlanks(), hasNames = true)
            if (SkipBlanks(), !ReadName())
                return false;
        return Take(u")") && (Take(u"*") || !hasNames);
    }

    /// A choice "(a|b)" or a sequence "(a,b)" of particles: names or groups, each maybe followed by ?, * or +.
    bool ReadGroup(int inDepth)
    {
        if (inDepth > kDeepestGroup || !Take(u"("))
            return false;
        char16_t separator = 0;
        do
        {
            SkipBlanks();
            if (!(Peek() == u'(' ? ReadGroup(inDepth + 1) : ReadName()) || !TakeRepeat())
                return false;
            SkipBlanks();
            if (Peek() == u')')
                return Take(u")");
            if (separator == 0 && (Peek() == u'|' || Peek() == u','))
                separator = Peek();
        } while (Peek() == separator && Take(std::u16string_view(&separator, 1)));
        return false;
    }

    bool ReadName()
    {
        std::size_t end = mAt;
        while (end < mText.size() && kNameStops.find(mText[end]) == kNameStops.npos)
            ++end;
        if (end == mAt || !XMLChar1_0::isValidName(mText.data() + mAt, end - mAt))
            return false;
        mAt = end;
        return true;
    }

    /// A particle's ?, * or +, if it has one.
    bool TakeRepeat()
    {
        if (!Take(u"?") && !Take(u"*"))
            Take(u"+");
        return true;
    }

    /// Whether there was at least one.
    bool SkipBlanks()
    {
        const std::size_t start = mAt;
        while (mAt < mText.size() && kBlanks.find(mText[mAt]) != kBlanks.npos)
            ++mAt;
        return mAt > start;
    }

    bool Take(std::u16string_view inWord)
    {
        if (!mText.substr(mAt).starts_with(inWord))
            return false;
        mAt += inWord.size();
        return true;
    }

    char16_t Peek() const { return mAt < mText.size() ? mText[mAt] : u'\0'; }

    static constexpr std::u16string_view kBlanks = u" \t\r\n";
    static constexpr std::u16string_view kNameStops = u" \t\r\n()|,?*+>%\"'<&;#";

    std::u16string_view mText;
    std::size_t mAt = 0;
};

/// Each declaration of an element is sound, and together they have few enough characters: the parser builds the
/// model of each whole before it reports it. A '>' ends each, as it holds no quotes.
bool HasBoundedElementDeclarations(std::u16string_view inText)
{
    constexpr std::u16string_view kElementDeclaration = u"<!ELEMENT";
    std::size_t declared = 0;
    for (std::size_t at = inText.find(kElementDeclaration); at != inText.npos;
         at = inText.find(kElementDeclaration, at + 1))
    {
        const std::size_t end = std::min(inText.find(u'>', at), inText.size());
        declared += end - at;
        if (declared > kMostElementDeclarationCharacters)
            return false;
        const std::size_t start = at + kElementDeclaration.size();
        if (!ContentModel::IsSound(inText.substr(start, end + 1 - start)))
            return false;
    }
    return true;
}

/// The characters that the parser reads from the bytes in the encoding, by the transcoder that it would use. A byte
/// that the encoding cannot have throws, as it does in the parser.
std::u16string Decode(std::string_view inBytes, const XMLCh* inEncoding)
{
    constexpr XMLSize_t kBlock = 16 << 10;
    const XMLRecognizer::Encodings builtIn = XMLRecognizer::encodingForName(inEncoding);
    XMLTransService::Codes result = XMLTransService::Ok;
    const std::unique_ptr<XMLTranscoder> transcoder(
        builtIn == XMLRecognizer::OtherEncoding
            ? XMLPlatformUtils::fgTransService->makeNewTranscoderFor(inEncoding, result, kBlock)
            : XMLPlatformUtils::fgTransService->makeNewTranscoderFor(builtIn, result, kBlock));
    if (!transcoder)
        Refuse("No transcoder for the encoding");

    std::u16string text;
    text.reserve(inBytes.size()); // No encoding takes less than a byte for a character.
    std::u16string block(kBlock, u'\0');
    std::string sizes(kBlock, '\0');
    for (XMLSize_t done = 0, eaten = 0; done < inBytes.size(); done += eaten)
    {
        const XMLSize_t made =
            transcoder->transcodeFrom(reinterpret_cast<const XMLByte*>(inBytes.data()) + done, inBytes.size() - done,
                                      block.data(), kBlock, eaten, reinterpret_cast<unsigned char*>(sizes.data()));
        if (eaten == 0) // A character cut short at the end.
            break;
        text.append(block, 0, made);
    }
    return text;
}

} // namespace

SidecarParser::SidecarParser()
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

bool SidecarParser::Parse(std::string_view inBytes)
{
    if (inBytes.empty() || inBytes.size() > kMostBytes)
        return false;
    mBytes = inBytes;
    try
    {
        parse(MemBufInputSource(reinterpret_cast<const XMLByte*>(inBytes.data()), inBytes.size(), u"sidecar"));
        return getDocument() && getDocument()->getDocumentElement();
    }
    catch (...) // Xerces' exceptions have no common base, and none of them is a std::exception.
    {
        return false;
    }
}

void SidecarParser::startDocument()
{
    mNodes = mDeclarations = mComments = 0;
    mNames.clear();
    mDepth = 0;
    XercesDOMParser::startDocument();
}

void SidecarParser::startIntSubset()
{
    // The parser builds the model of an element declaration whole before it reports it. Only the internal subset can
    // declare elements, and by now the parser has settled the encoding of the document.
    if (!HasBoundedElementDeclarations(Decode(mBytes, getScanner()->getReaderMgr()->getCurrentEncodingStr())))
        Refuse("The element declarations are unsound, or their models cost far more than their text");
    XercesDOMParser::startIntSubset();
}

void SidecarParser::startAttList(const DTDElementDecl& /*inElement*/)
{
    Refuse("Entities in the defaults of attributes are not counted");
}

void SidecarParser::entityDecl(const DTDEntityDecl& inEntity, bool inIsParameter, bool inIsIgnored)
{
    if (inIsParameter)
        Refuse("Parameter entities are not counted");
    // Expansions inside an attribute value are not reported, so what they could add is bounded here.
    if (inEntity.getValueLen() > kLongestEntity)
        Refuse("An entity may be expanded many times");
    AddDeclaration();
    XercesDOMParser::entityDecl(inEntity, inIsParameter, inIsIgnored);
}

void SidecarParser::elementDecl(const DTDElementDecl& inElement, bool inIsIgnored)
{
    AddDeclaration();
    XercesDOMParser::elementDecl(inElement, inIsIgnored);
}

void SidecarParser::notationDecl(const XMLNotationDecl& inNotation, bool inIsIgnored)
{
    AddDeclaration();
    XercesDOMParser::notationDecl(inNotation, inIsIgnored);
}

void SidecarParser::startElement(const XMLElementDecl& inElement, unsigned int inURI, const XMLCh* inPrefix,
                                 const RefVectorOf<XMLAttr>& inAttributes, XMLSize_t inAttributeCount, bool inIsEmpty,
                                 bool inIsRoot)
{
    if (inAttributeCount > kMostAttributes)
        Refuse("The time for attributes grows with the square of their number");
    if (++mDepth > kDeepestNesting)
        Refuse("Nesting too deep");
    AddNodes(1 + inAttributeCount);
    AddName(inElement.getFullName());
    for (XMLSize_t index = 0; index < inAttributeCount; ++index)
        AddName(inAttributes.elementAt(index)->getQName());
    XercesDOMParser::startElement(inElement, inURI, inPrefix, inAttributes, inAttributeCount, inIsEmpty, inIsRoot);
}

void SidecarParser::endElement(const XMLElementDecl& inElement, unsigned int inURI, bool inIsRoot,
                               const XMLCh* inPrefix)
{
    --mDepth;
    XercesDOMParser::endElement(inElement, inURI, inIsRoot, inPrefix);
}

void SidecarParser::docCharacters(const XMLCh* inCharacters, XMLSize_t inLength, bool inIsCData)
{
    if (inIsCData)
        AddNodes(1);
    XercesDOMParser::docCharacters(inCharacters, inLength, inIsCData);
}

void SidecarParser::docComment(const XMLCh* inComment)
{
    if (++mComments > kMostComments)
        Refuse("Too many comments");
    AddNodes(1);
    XercesDOMParser::docComment(inComment);
}

void SidecarParser::docPI(const XMLCh* inTarget, const XMLCh* inData)
{
    AddNodes(1);
    XercesDOMParser::docPI(inTarget, inData);
}

void SidecarParser::AddNodes(XMLSize_t inCount)
{
    if ((mNodes += inCount) > kMostNodes)
        Refuse("Too many nodes");
}

void SidecarParser::AddDeclaration()
{
    if (++mDeclarations > kMostDeclarations)
        Refuse("Too many declarations");
}

void SidecarParser::AddName(const XMLCh* inName)
{
    if (mNames.emplace(inName).second && mNames.size() > kMostNames)
        Refuse("Too many names");
}

} // namespace VireoSDK
