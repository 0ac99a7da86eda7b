/*
 * Makes what the tests read: a temporary folder that lives as long as its object, whole files, LUT
 * text, and sidecar XML from plain to very costly. SidecarNaming writes the plain sidecar. The
 * larger builders cut off its leading vmd tag, write a start tag and content of their own, and
 * append the rest, so the LUT is still named behind the flood. The sidecar builders return text
 * and touch no file.
 */
#include "Support/Files.h"

#include "VireoSDK/SidecarLimits.h"
#include "velacore/SidecarLimits.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

namespace Testing {
namespace {

std::string Repeated(std::string_view inText, std::size_t inCount)
{
    std::string text;
    text.reserve(inText.size() * inCount);
    for (std::size_t index = 0; index < inCount; ++index)
        text += inText;
    return text;
}

/// The count of each copy comes between the two parts.
std::string Numbered(std::string_view inBefore, std::string_view inAfter, std::size_t inCount)
{
    // Counts from 0: the parts "<c" and "/>" with a count of 3 give elements named c0, c1 and c2,
    // so no two copies share a name.
    std::string text;
    for (std::size_t index = 0; index < inCount; ++index)
        text.append(inBefore).append(std::to_string(index)).append(inAfter);
    return text;
}

/// ASCII text in UTF-16: little-endian after a byte-order mark, big-endian after a declaration that names it.
std::string InUtf16(std::string_view inText, bool inIsBigEndian)
{
    // An XML declaration has to come first in a text, so inText may not bring one of its own.
    std::u16string text = inIsBigEndian ? u"<?xml version='1.0' encoding='UTF-16'?>" : u"\uFEFF";
    text.append(inText.begin(), inText.end());
    std::string bytes;
    for (const char16_t unit : text)
    {
        // The letter A, 0x0041, becomes the bytes 00 41 in big-endian order and 41 00 in
        // little-endian.
        const char high = static_cast<char>(unit >> CHAR_BIT);
        const char low = static_cast<char>(unit);
        bytes += inIsBigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

} // namespace

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the six X's in place, so the pattern must end in them and be writable. The
    // blank and the accented letter become part of each path below the folder.
    std::string pattern = std::filesystem::temp_directory_path() / "kestrel tést-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot make " + pattern);
    // Absolute and free of symbolic links, even where the system's temporary folder is itself a
    // link.
    mPath = std::filesystem::canonical(pattern);
}

TemporaryFolder::~TemporaryFolder()
{
    // With an error code, a file that cannot be removed does not throw; an exception out of a
    // destructor would end the test program.
    std::error_code error;
    std::filesystem::remove_all(mPath, error);
}

std::string ReadFile(const std::string& inPath)
{
    // An empty file and one that cannot be opened both give an empty string.
    std::ostringstream bytes;
    bytes << std::ifstream(inPath, std::ios::binary).rdbuf();
    return bytes.str();
}

std::string WriteFile(const std::string& inPath, std::string_view inBytes)
{
    std::filesystem::create_directories(std::filesystem::path(inPath).parent_path());
    // The flush brings a failed write to light while the stream can still be tested; the
    // destructor would report nothing. An existing file is replaced.
    if (!(std::ofstream(inPath, std::ios::binary) << inBytes << std::flush))
        throw std::runtime_error("Cannot write " + inPath);
    return inPath;
}

std::vector<std::string> ListFolder(const std::filesystem::path& inFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(inFolder))
        names.push_back(entry.path().filename());
    // A directory iterator has no fixed order, so the names are sorted for comparison as a whole.
    std::ranges::sort(names);
    return names;
}

std::string ConstantLut(float inRed, float inGreen, float inBlue)
{
    // A cube of size 2 has 2 x 2 x 2 = 8 entries. With one colour in all of them, interpolation
    // gives that colour for any input.
    std::ostringstream text;
    text << "LUT_3D_SIZE 2\n";
    for (int corner = 0; corner < 8; ++corner)
        text << inRed << ' ' << inGreen << ' ' << inBlue << '\n';
    return text.str();
}

// Other builders rely on how this text starts: they cut off the vmd tag by its length, and
// SidecarJustBeyondTheLimits searches for the looks2 tag. The path goes in unescaped, so it may
// not hold a double quote, an ampersand or a less-than sign.
std::string SidecarNaming(std::string_view inLutPath)
{
    return "<vmd><looks2><looklist><look><lookmodules><module name=\"VRWIPS\"><creative3dlut lut_path=\"" +
           std::string(inLutPath) + "\"/></module></lookmodules></look></looklist></looks2></vmd>";
}

std::vector<std::string> EndlessSidecars(std::string_view inLutPath)
{
    // Each entity is twice the one before.
    const auto doubling = [](const std::string& inDeclaration, const std::string& inReference) {
        // Level 0 is one blank and each level refers twice to the one below, so e40 stands for
        // 2^40 blanks, over a trillion. The subset is left open for the caller to add to and
        // close.
        std::string text = "<!DOCTYPE vmd [" + inDeclaration + "0 ' '>";
        for (int level = 1; level <= 40; ++level)
        {
            const std::string before = inReference + std::to_string(level - 1) + ';';
            text += inDeclaration + std::to_string(level) + " '" + before + before + "'>";
        }
        return text;
    };
    const std::string entities = doubling("<!ENTITY e", "&e");
    std::string attributes;
    for (int index = 0; index < 300'000; ++index)
        attributes += " a" + std::to_string(index) + "=''";

    const std::string rest = SidecarNaming(inLutPath).substr(std::string_view("<vmd>").size());
    // Four of these expand e40: in content, in an attribute, in an attribute's default, and
    // between declarations, where blanks are allowed. The last writes its percent sign as a
    // character reference, since a parameter entity may not be referred to directly inside a
    // declaration of the internal subset. The fifth has 300,000 attributes on one element instead.
    std::vector<std::string> sidecars = {entities + "]><vmd>&e40;" + rest, entities + "]><vmd a='&e40;'>" + rest,
                                         entities + "<!ATTLIST vmd a CDATA '&e40;'>]><vmd>" + rest,
                                         doubling("<!ENTITY % e", "&#37;e") + "%e40;]><vmd>" + rest,
                                         "<vmd" + attributes + '>' + rest};

    // Within the size of a file and the count of expansions, but costing far more than their size.
    const std::string large = "<!DOCTYPE vmd [<!ENTITY x '" + std::string(4'000'000, 'x') + "'>]>";
    // The 31 references below turn these 32,000 elements into 992,000, and the 4,000,000
    // characters above into 124,000,000.
    const std::string markup = "<!DOCTYPE vmd [<!ENTITY m '" + Repeated("<a/>", 32'000) + "'>]>";
    std::string attributeNames = "<vmd>";
    // The element's index is part of each attribute name, so 60 elements with 1,000 attributes
    // each bring 60,000 names.
    for (int element = 0; element < 60; ++element)
        attributeNames += "<e" + Numbered(" a" + std::to_string(element) + '_', "=''", 1000) + "/>";
    sidecars.insert(sidecars.end(), {large + "<vmd>" + Repeated("&x;", 31) + rest,
                                     large + "<vmd a='" + Repeated("&x;", 31) + "'>" + rest,
                                     markup + "<vmd>" + Repeated("&m;", 31) + rest,
                                     "<vmd>" + Repeated("<a>", 60'000) + Repeated("</a>", 60'000) + rest,
                                     "<vmd>" + Numbered("<n", "/>", 60'000) + rest, attributeNames + rest,
                                     "<!DOCTYPE vmd [<!ELEMENT vmd (a" + Repeated(",a", 40'000) + ")>]><vmd>" + rest});

    // Each count is fitted to the length of its node, so that a flood takes 4.0 to 4.2 million
    // bytes: 5 x 830,000 = 4,150,000 for the second.
    const std::pair<std::string, std::size_t> floods[] = {{"<a/>", 1'000'000},
                                                          {"<?a?>", 830'000},
                                                          {"<![CDATA[]]>", 340'000},
                                                          {"<a" + Numbered(" a", "=''", 1000) + "/>", 530}};
    for (const auto& [node, count] : floods)
        sidecars.push_back("<vmd>" + Repeated(node, count) + rest);
    // Before the document element, where a save that let them in would take seconds rather than hours.
    sidecars.push_back(Repeated("<!---->", 590'000) + "<vmd>" + rest);

    const std::pair<std::string_view, std::string_view> declarations[] = {
        {"<!ENTITY e", " ''>"}, {"<!ELEMENT e", " ANY>"}, {"<!NOTATION e", " SYSTEM 'x'>"}};
    for (const auto& [before, after] : declarations)
        sidecars.push_back("<!DOCTYPE vmd [" + Numbered(before, after, 1 << 15) + "]><vmd>" + rest);
    return sidecars;
}

// Meets several limits in one sidecar: entity length, declarations, expansions, nesting, comments,
// names and nodes. The counts depend on each other, so an element added here has to be taken off
// the last flood, and a new name off the named elements.
std::string SidecarAtTheLimits(std::string_view inLutPath)
{
    using namespace VireoSDK::sidecar;
    // The document element and its attribute, and the elements and attributes that lead to the LUT, each with a name
    // of its own; the nested and the flooding elements have one more each.
    constexpr std::size_t kNamingNodes = 2 + 8;
    constexpr std::size_t kNamesBeforeFlood = kNamingNodes + 2;

    const std::string rest = SidecarNaming(inLutPath).substr(std::string_view("<vmd>").size());
    const std::string expansions = Repeated("&x;", kMostEntityExpansions / 2);
    // The vmd element is itself the first level.
    const std::size_t nested = kDeepestNesting - 1;
    const std::size_t named = kMostNames - kNamesBeforeFlood;
    // The entity x takes one of the declarations, so the numbered ones are one fewer. Comments
    // count as nodes but the blanks between them do not; plain c elements fill up what the naming,
    // nested, commented and named nodes leave of kMostNodes.
    return "<!DOCTYPE vmd [<!ENTITY x '" + std::string(kLongestEntity, 'x') + "'>" +
           Numbered("<!ENTITY e", " ''>", kMostDeclarations - 1) + "]><vmd a='" + expansions + "'>" + expansions +
           Repeated("<b>", nested) + Repeated("</b>", nested) + Repeated(" <!---->", kMostComments) +
           Numbered("<c", "/>", named) + Repeated("<c/>", kMostNodes - kNamingNodes - nested - kMostComments - named) +
           rest;
}

std::string SidecarJustBeyondTheLimits(std::string_view inLutPath)
{
    // One more c element exceeds the count of nodes alone: its name is already in use, and it lies
    // no deeper than its neighbours.
    std::string sidecar = SidecarAtTheLimits(inLutPath);
    return sidecar.insert(sidecar.find("<looks2>"), "<c/>");
}

std::vector<std::string> UnreadableSidecars(std::string_view inLutPath)
{
    using VireoSDK::sidecar::kDeepestNesting;
    using VireoSDK::sidecar::kMostBytes;

    const std::string readable = SidecarNaming(inLutPath);
    const std::string rest = readable.substr(std::string_view("<vmd>").size());
    // The length is given because the text holds zero bytes: 1 lead byte, 7 letters, the written
    // zero and the literal's terminator make 10. The second sidecar is one byte too long, and the
    // third one level too deep, since vmd counts as a level.
    return {std::string("\x89garbage\0", 10) + readable, readable + std::string(kMostBytes - readable.size() + 1, ' '),
            "<vmd>" + Repeated("<b>", kDeepestNesting) + Repeated("</b>", kDeepestNesting) + rest};
}

// Makes pairs that differ by one unit of a single limit, so that a check that is off by one shows.
// The flag is true at the limit and false beyond it. inFolder must be the folder the sidecar will
// lie in, because the length of a relative path is worked out from it.
std::vector<TestSidecar> SidecarsAtAndBeyondEachLimit(const std::filesystem::path& inFolder, std::string_view inLut)
{
    using namespace VireoSDK::sidecar;
    using velacore::sidecar::kLongestPath;
    // Those of the plain sidecar: seven elements and two attributes, each with a name of its own.
    constexpr std::size_t kNamingNodes = 9;

    const std::string naming = SidecarNaming(inLut);
    const std::string rest = naming.substr(std::string_view("<vmd>").size());
    const auto inside = [&](const std::string& inContent) { return "<vmd>" + inContent + rest; };
    const auto declaring = [&](const std::string& inDeclarations) {
        return "<!DOCTYPE vmd [" + inDeclarations + "]>" + naming;
    };
    /// A path of that many bytes, as it is opened, that names the LUT from the sidecar's folder.
    const auto lutPathOf = [&](std::size_t inBytes) {
        // For 100 bytes with a folder of 40 and a name of 8, padding is 49: folder 40, slash 1,
        // dot 1, slashes 50 and name 8 make 100. inBytes may not be less than the unpadded length,
        // or the subtraction wraps around.
        const std::size_t padding = inBytes - inFolder.native().size() - std::string_view("/./").size() - inLut.size();
        return SidecarNaming("." + std::string(padding + 1, '/') + std::string(inLut));
    };
    const auto absoluteLutPathOf = [&](std::size_t inBytes) {
        const std::string path = inFolder / inLut;
        return SidecarNaming(std::string(inBytes - path.size(), '/') + path);
    };
    const std::string entity = "<!ENTITY x 'x'>";

    std::vector<TestSidecar> sidecars;
    // inMake has to return a sidecar that measures exactly the number it is given, so each one
    // first takes off what the plain sidecar or its own frame contributes.
    const auto atAndBeyond = [&](const std::string& inName, const auto& inMake, std::size_t inLimit) {
        sidecars.push_back({inName + " at the limit", inMake(inLimit), true});
        sidecars.push_back({inName + " beyond it", inMake(inLimit + 1), false});
    };
    atAndBeyond(
        "bytes", [&](std::size_t inBytes) { return inside(std::string(inBytes - naming.size(), ' ')); }, kMostBytes);
    atAndBeyond(
        "nodes", [&](std::size_t inCount) { return inside(Repeated("<c/>", inCount - kNamingNodes)); }, kMostNodes);
    atAndBeyond(
        "names", [&](std::size_t inCount) { return inside(Numbered("<c", "/>", inCount - kNamingNodes)); }, kMostNames);
    atAndBeyond(
        "comments", [&](std::size_t inCount) { return inside(Repeated("<!-- a note -->", inCount)); }, kMostComments);
    atAndBeyond(
        "attributes on an element",
        [&](std::size_t inCount) { return "<vmd" + Numbered(" a", "=''", inCount) + '>' + rest; }, kMostAttributes);
    atAndBeyond(
        "levels",
        [&](std::size_t inLevels) { return inside(Repeated("<b>", inLevels - 1) + Repeated("</b>", inLevels - 1)); },
        kDeepestNesting);
    atAndBeyond(
        "declarations", [&](std::size_t inCount) { return declaring(Numbered("<!ENTITY e", " ''>", inCount)); },
        kMostDeclarations);
    atAndBeyond(
        "expansions",
        [&](std::size_t inCount) { return "<!DOCTYPE vmd [" + entity + "]>" + inside(Repeated("&x;", inCount)); },
        kMostEntityExpansions);
    atAndBeyond(
        "characters of an entity",
        [&](std::size_t inLength) { return declaring("<!ENTITY x '" + std::string(inLength, 'x') + "'>"); },
        kLongestEntity);
    const auto declaringElements = [&](std::size_t inCharacters) {
        // The closing bracket is not counted: 20 characters need 20 - 17 + 1 = 4 blanks, and 13 +
        // 4 + 3 = 20.
        constexpr std::string_view kDeclaration = "<!ELEMENT vmd ANY";
        return declaring("<!ELEMENT vmd" + std::string(inCharacters - kDeclaration.size() + 1, ' ') + "ANY>");
    };
    atAndBeyond("characters of element declarations", declaringElements, kMostElementDeclarationCharacters);
    // The same number of characters is the limit here, though the text takes two bytes for each.
    for (const bool isBigEndian : {false, true})
        atAndBeyond(
            std::string("characters of element declarations in UTF-16") + (isBigEndian ? " big-endian" : ""),
            [&](std::size_t inCharacters) { return InUtf16(declaringElements(inCharacters), isBigEndian); },
            kMostElementDeclarationCharacters);
    // Which spells "<!" in letters of its own.
    atAndBeyond(
        "characters of element declarations in UTF-7",
        [&](std::size_t inCharacters) {
            std::string text = declaringElements(inCharacters);
            // The search is for the whole keyword, because the document type before it begins with
            // the same two characters.
            text.replace(text.find("<!ELEMENT"), std::string_view("<!").size(), "+ADwAIQ-");
            return "<?xml version='1.0' encoding='UTF-7'?>" + text;
        },
        kMostElementDeclarationCharacters);
    atAndBeyond("bytes of a relative LUT path", lutPathOf, kLongestPath);
    atAndBeyond("bytes of an absolute LUT path", absoluteLutPathOf, kLongestPath);

    // Not all of these are malformed: the external entity, the parameter entity and the attribute
    // list are legal XML and are marked false all the same.
    const std::pair<std::string, std::string> damaged[] = {
        {"empty", ""},
        {"cut short", naming.substr(0, naming.size() - 3)},
        {"with a tag that does not close", inside("<c>")},
        {"with a byte outside UTF-8", inside("<c a='\xFF'/>")},
        {"with an external entity", "<!DOCTYPE vmd [<!ENTITY x SYSTEM 'a.xml'>]>" + inside("&x;")},
        {"with a parameter entity", declaring("<!ENTITY % x 'y'>")},
        {"with an attribute list", declaring("<!ATTLIST vmd a CDATA 'b'>")},
        {"with a content model cut short", declaring("<!ELEMENT vmd (a|(b,c>")},
        {"with a content model of two kinds of group", declaring("<!ELEMENT vmd (a|b,c)>")},
    };
    for (const auto& [name, text] : damaged)
        sidecars.push_back({name, text, false});
    // The counterpart to the damaged content models: a check of the models has to let mixed
    // content, nested groups, occurrence signs and blanks inside parentheses through.
    sidecars.push_back({"with sound content models",
                        declaring("<!ELEMENT vmd (#PCDATA|looks2)*><!ELEMENT looks2 ((a|b)+,c?)><!ELEMENT a EMPTY>"
                                  "<!ELEMENT b (#PCDATA)><!ELEMENT c ( d , (e|f)* )>"),
                        true});
    return sidecars;
}

} // namespace Testing
