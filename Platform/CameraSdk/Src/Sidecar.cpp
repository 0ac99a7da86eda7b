/*
 * Keeps a clip's settings, LUT and HDR choice in an XML file beside the clip, inside one module
 * element that carries our name. Reading turns the file's bytes into a constant SidecarContent
 * through ParseContent, and each Sidecar caches it with the bytes that it came from. Both Write
 * overloads go through Update, which reads the present file, lets a callback change its own part
 * of the module and writes the whole document back, so that the rest survives.
 */
#include "Sidecar.h"

#include "Luts.h"
#include "Numbers.h"
#include "Xml.h"

#include "Kiln/File.h"
#include "VireoSDK/SidecarLimits.h"
#include "velacore/Immortal.h"
#include "velacore/SidecarLimits.h"

namespace VireoSDK {
namespace {

namespace fs = std::filesystem;

using sidecar::kMostBytes;
constexpr char kNewSidecar[] = "<vmd/>";

// Nested from the outside in, starting below the root, whose own name is not checked.
constexpr const char* kPathToModules[] = {"looks2", "looklist", "look", "lookmodules"};
constexpr char kModule[] = "module";
constexpr char kModuleName[] = "name";
constexpr char kOurModuleName[] = "VRWIPS";
constexpr char kSettings[] = "settings";
constexpr char kLut[] = "creative3dlut";
constexpr char kLutPath[] = "lut_path";
constexpr char kLutEnabled[] = "enabled";
constexpr char kHdr[] = "hdr";
constexpr char kHdrMode[] = "mode";
constexpr char kHdrBias[] = "bias";
constexpr char kHdrTrack[] = "track";
constexpr char kModeTrack[] = "track";
constexpr char kModeSimple[] = "simple";
constexpr char kModeMotion[] = "motion";

/// Only the first module counts, and only when it has our name.
Xml::Element* FindModule(const Xml::Element* inRoot)
{
    for (const char* name : kPathToModules)
        inRoot = Xml::FindChild(inRoot, name);
    Xml::Element* first = Xml::FindChild(inRoot, kModule);
    return Xml::GetAttribute(first, kModuleName) == kOurModuleName ? first : nullptr;
}

Xml::Element& FindOrAddModule(Xml::Element& ioRoot)
{
    if (Xml::Element* found = FindModule(&ioRoot))
        return *found;

    Xml::Element* modules = &ioRoot;
    for (const char* name : kPathToModules)
        modules = &Xml::FindOrAddChild(*modules, name);
    // FindModule looks at the first module alone, so ours goes in ahead of the present first;
    // behind it, the next read would miss it.
    Xml::Element& added = Xml::AddChild(*modules, kModule, Xml::FindChild(modules, kModule));
    Xml::SetAttribute(added, kModuleName, kOurModuleName);
    return added;
}

// A mode that is missing or unknown leaves the kind at kVmdHdrNotSet.
HdrChoice ReadHdr(const Xml::Element* inHdr)
{
    HdrChoice choice;
    const std::string mode = Xml::GetAttribute(inHdr, kHdrMode);
    if (mode == kModeTrack)
    {
        choice.mKind = kVmdHdrSingleTrack;
        ParseValue(Xml::GetAttribute(inHdr, kHdrTrack), choice.mTrack);
    }
    else if (mode == kModeSimple || mode == kModeMotion)
    {
        choice.mKind = kVmdHdrBlend;
        choice.mBlend.mBlendKind = mode == kModeMotion ? SdkHdrBlendKind::SmoothMotion : SdkHdrBlendKind::Simple;
        ParseValue(Xml::GetAttribute(inHdr, kHdrBias), choice.mBlend.mBias);
        choice.mBlend.mBias = LimitHdrBias(choice.mBlend.mBias);
    }
    return choice;
}

// Each kind removes the attribute that only the other uses, so that no stale bias or track stays
// behind. Any kind but a single track is written as a blend.
void WriteHdr(Xml::Element& ioHdr, const HdrChoice& inChoice)
{
    if (inChoice.mKind == kVmdHdrSingleTrack)
    {
        Xml::SetAttribute(ioHdr, kHdrMode, kModeTrack);
        Xml::SetAttribute(ioHdr, kHdrTrack, FormatValue(inChoice.mTrack));
        Xml::RemoveAttribute(ioHdr, kHdrBias);
        return;
    }
    const bool motion = inChoice.mBlend.mBlendKind == SdkHdrBlendKind::SmoothMotion;
    Xml::SetAttribute(ioHdr, kHdrMode, motion ? kModeMotion : kModeSimple);
    Xml::SetAttribute(ioHdr, kHdrBias, FormatValue(inChoice.mBlend.mBias));
    Xml::RemoveAttribute(ioHdr, kHdrTrack);
}

/// The text that names the LUT from the folder: the one that is there if it does, else the shortest that is plain.
std::string NameLut(const Lut& inLut, const fs::path& inFolder, const std::string& inPresentText)
{
    // Joining an absolute text to the folder yields that text, so both forms work here. Equal
    // paths pass before the file system is asked, so a LUT whose file is gone can still be named;
    // the error code keeps equivalent() from throwing.
    const auto namesIt = [&](const fs::path& inText) {
        std::error_code error;
        const fs::path path = inFolder / inText;
        return IsLutFileName(path) && (path == inLut.mPath || fs::equivalent(path, inLut.mPath, error));
    };
    if (velacore::sidecar::IsWithinPathLimits(inFolder.native(), inPresentText) && namesIt(inPresentText))
        return inPresentText;
    return namesIt(inLut.mPath.filename()) ? inLut.mPath.filename() : inLut.mPath;
}

void WriteLut(Xml::Element& ioLut, const Lut* inLut, bool inEnabled, const fs::path& inFolder)
{
    if (inLut)
    {
        Xml::SetAttribute(ioLut, kLutPath, NameLut(*inLut, inFolder, Xml::GetAttribute(&ioLut, kLutPath)));
        Xml::SetAttribute(ioLut, kLutEnabled, inEnabled ? "1" : "0");
        return;
    }
    Xml::RemoveAttribute(ioLut, kLutPath);
    Xml::RemoveAttribute(ioLut, kLutEnabled);
    Xml::RemoveIfEmpty(ioLut);
}

// A sidecar with only an HDR choice has no settings element, so mLut stays nullopt and says
// nothing about a LUT. Once settings were saved, a missing LUT element still gives a LutChoice.
// Only the text "0" turns a LUT off.
SidecarContent ParseContent(std::string_view inBytes)
{
    const Xml::Document document = inBytes.empty() ? nullptr : Xml::Parse(inBytes);
    const Xml::Element* ours = FindModule(document ? document->getDocumentElement() : nullptr);
    const Xml::Element* settings = Xml::FindChild(ours, kSettings);
    const Xml::Element* lut = Xml::FindChild(ours, kLut);

    SidecarContent content{Xml::GetAttributes(settings), std::nullopt, ReadHdr(Xml::FindChild(ours, kHdr))};
    // Saved settings without a LUT were saved without one: the camera's does not come back.
    if (lut || settings)
        content.mLut = LutChoice{Xml::GetAttribute(lut, kLutPath), Xml::GetAttribute(lut, kLutEnabled) != "0"};
    return content;
}

/// One lock for all sidecars: several clip objects may stand for one file.
struct Writers
{
    std::mutex mMutex;
};

/// Lets `inChange` work on our module and puts the file back.
Status Update(const fs::path& inPath, const auto& inChange)
{
    // Held from the read to the write; otherwise two writers could start from the same text, and
    // the later would undo the earlier's change.
    const std::lock_guard lock(velacore::Immortal<Writers>().mMutex);

    const velacore::UTF16String path = velacore::UTF8ToUTF16(inPath.native());
    std::string before;
    // Only a missing file starts from the blank sidecar. Text that does not parse ends the update
    // before anything is written, so a broken file stays as it is.
    const bool isNew = Kiln::File::ReadWhole(path, kMostBytes, before) == velacore::kResultNotFound;
    const Xml::Document document = Xml::Parse(isNew ? kNewSidecar : before);
    if (!document)
        return kStatusReadFailed;

    inChange(FindOrAddModule(*document->getDocumentElement()));

    const std::optional<std::string> after = Xml::Serialize(*document);
    // Checked before the write, so that a result too large or unreadable for the next Read never
    // replaces the present file.
    const bool readsBack = after && after->size() <= kMostBytes && Xml::Parse(*after);
    if (!readsBack || velacore::ResultFailed(Kiln::File::WriteWhole(path, *after)))
        return kStatusWriteFailed;
    return kStatusOK;
}

} // namespace

// A field without a saved value keeps what the caller put there, so ioSettings has to be filled
// beforehand.
void SidecarContent::ApplyTo(Settings& ioSettings) const
{
    ForEachField([&](const auto& inField) {
        if (const auto text = mSettings.find(inField.mName); text != mSettings.end())
            ParseValue(text->second, ioSettings.*inField.mMember);
    });
}

Sidecar::Sidecar(fs::path inClipPath) : mPath(std::move(inClipPath.replace_extension(".vmd"))) {}

std::shared_ptr<const SidecarContent> Sidecar::Read() const
{
    // Time stamps would miss a rewrite within one tick of the clock; the file is small enough to compare.
    std::string bytes;
    Kiln::File::ReadWhole(velacore::UTF8ToUTF16(mPath.native()), kMostBytes, bytes);

    const std::lock_guard lock(mMutex);
    // The null test matters on the first call: no bytes would equal the still empty mParsedBytes,
    // and a null pointer would be returned.
    if (!mContent || bytes != mParsedBytes)
    {
        // A new object each time, so that callers who hold the earlier one keep it unchanged.
        mContent = std::make_shared<const SidecarContent>(ParseContent(bytes));
        mParsedBytes = std::move(bytes);
    }
    return mContent;
}

Status Sidecar::Write(const Settings& inSettings) const
{
    // Saved without it, a LUT that was let go would be lost from the sidecar.
    const std::shared_ptr<const Lut> lut = FindLut(inSettings.mLutHandle);
    // A handle that has no LUT but is not expired passes, and WriteLut then removes the saved LUT.
    if (!lut && IsExpiredLutHandle(inSettings.mLutHandle))
        return kStatusInvalidArgument;

    return Update(mPath, [&](Xml::Element& ioModule) {
        Xml::Element& settings = Xml::FindOrAddChild(ioModule, kSettings);
        ForEachField([&](const auto& inField) {
            Xml::SetAttribute(settings, inField.mName, FormatValue(inSettings.*inField.mMember));
        });
        WriteLut(Xml::FindOrAddChild(ioModule, kLut), lut.get(), inSettings.mLutEnabled, mPath.parent_path());
    });
}

Status Sidecar::Write(const HdrChoice& inChoice) const
{
    return Update(mPath, [&](Xml::Element& ioModule) { WriteHdr(Xml::FindOrAddChild(ioModule, kHdr), inChoice); });
}

} // namespace VireoSDK
