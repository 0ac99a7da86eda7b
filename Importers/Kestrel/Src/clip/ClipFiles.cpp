#include "ClipFiles.h"

#include "Kiln/Paths.h"
#include "XMLDomUtils.h"
#include "velacore/FileUtils.h"
#include "velacore/SidecarLimits.h"

#include <algorithm>
#include <filesystem>

namespace Kestrel {

using namespace velacore;
using utility::FileUtils::GetPathExtension;

namespace {

constexpr std::string_view kLutExtension = ".cube";
constexpr std::string_view kSidecarExtension = ".vmd";
constexpr std::size_t kClipExtensionLength = 4;

/// As the SDK judges the path, which then loads no LUT. No character takes less than one unit in either encoding.
bool IsWithinPathLimits(UTF16View inPath)
{
    return inPath.size() <= velacore::sidecar::kLongestPath &&
           velacore::sidecar::IsWithinPathLimits(UTF16ToUTF8(inPath));
}

/// Nothing at all is there, or a link to nothing, through which a save would make the file. Anything else, also a
/// loop of links or a path that cannot be looked at, is there.
bool IsMissing(UTF16View inPath)
{
    std::error_code error;
    return std::filesystem::status(UTF16ToUTF8(inPath), error).type() == std::filesystem::file_type::not_found;
}

bool IsSingleFileClip(const ClipPtr& inClip)
{
    return inClip && inClip->GetStatus() == VireoSDK::kStatusOK && (IsTRAWClip(inClip) || IsVRWTEClip(inClip));
}

} // namespace

PathList ListClipFiles(const ClipPtr& inClip, const UTF16String& inPath)
{
    const UTF16String name = Kiln::PathUtils::GetFullFilePart(inPath);
    if (IsSingleFileClip(inClip) || name.size() <= kClipExtensionLength)
        return {inPath};

    const UTF16String prefix = name.substr(0, name.size() - kClipExtensionLength);
    PathList files = Kiln::Directory(Kiln::PathUtils::GetFullDirectoryPart(inPath)).GetContainedFilePaths();
    std::erase_if(files, [&](const UTF16String& inFile) {
        return !Kiln::PathUtils::GetFullFilePart(inFile).starts_with(prefix) ||
               GetPathExtension(inFile) == kLutExtension;
    });
    return files;
}

UTF16String FindSidecarLutPath(const PathList& inFiles)
{
    const auto sidecar = std::find_if(inFiles.rbegin(), inFiles.rend(), [](const UTF16String& inFile) {
        return GetPathExtension(inFile) == kSidecarExtension;
    });
    return sidecar == inFiles.rend() ? UTF16String() : GetLutPathOfSidecar(*sidecar);
}

UTF16String GetLutPathOfSidecar(UTF16View inSidecarPath)
{
    // The host collects whatever is listed, so a sidecar must not be able to name just any file.
    UTF16String lutPath = ReadVmdCreativeLutPath(inSidecarPath);
    if (!utility::FileUtils::HasExtensionIgnoringCase(lutPath, kLutExtension))
        return {};
    if (!lutPath.starts_with(kPathSeparator))
        lutPath.insert(0, Kiln::PathUtils::GetFullDirectoryPart(inSidecarPath));
    return IsWithinPathLimits(lutPath) ? lutPath : UTF16String();
}

UTF16String ReadVmdCreativeLutPath(UTF16View inSidecarPath)
{
    using namespace XMLDomUtils;

    VireoSDK::SidecarParser parser;
    xercesc::DOMDocument* document = nullptr;
    if (!ParseXMLDocument(parser, inSidecarPath, &document) || !document)
        return {};

    const xercesc::DOMElement* element = document->getDocumentElement();
    for (const UTF16View name : {u"looks2", u"looklist", u"look", u"lookmodules", u"module"})
        element = FindChildElement(element, name);

    UTF16String moduleName;
    UTF16String lutPath;
    GetAttributeString(element, u"name", moduleName);
    if (moduleName == u"VRWIPS")
        GetAttributeString(FindChildElement(element, u"creative3dlut"), u"lut_path", lutPath);
    return lutPath;
}

UTF16String GetSidecarPath(std::string_view inClipPath)
{
    if (inClipPath.empty())
        return {};
    return UTF8ToUTF16(std::filesystem::path(inClipPath).replace_extension(kSidecarExtension).native());
}

bool IsUnreadableSidecar(UTF16View inSidecarPath)
{
    VireoSDK::SidecarParser parser;
    xercesc::DOMDocument* document = nullptr;
    return !IsMissing(inSidecarPath) && !XMLDomUtils::ParseXMLDocument(parser, inSidecarPath, &document);
}

UTF16String JoinPath(UTF16View inFolder, UTF16View inName)
{
    if (!inFolder.empty() && inName.starts_with(kPathSeparator))
        inName.remove_prefix(1);
    return utility::FileUtils::AddTrailingSlash(inFolder).append(inName);
}

} // namespace Kestrel
