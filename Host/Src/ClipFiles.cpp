// Listing and copying a clip's files.

#include "Host/Clip.h"

#include "Expect.h"
#include "HostApi/FileRecords.h"
#include "velacore/Strings.h"

using namespace velacore;

namespace Host {
namespace {

// The importer hands back the pointer that CopyTo put in the record. The cast comes before the
// division, so 5 of 20 gives 0.25 and not 0. The callback's true and false become 1 and 0.
std::int32_t ForwardProgress(std::int32_t inDone, std::int32_t inTotal, void* inProgress)
{
    return (*static_cast<Clip::CopyProgress*>(inProgress))(static_cast<double>(inDone) / inTotal) ? 1 : 0;
}

} // namespace

std::vector<std::string> Clip::ListFiles() const
{
    Strings path({mPath});
    imFileListRec record{};
    record.mInstance = GetInstance();
    record.mClipPath = *path.Data();
    const auto list = [&] { Expect(mModule.Call(imListClipFiles, &record), imDone, "cannot list the clip's files"); };

    // Without an array the first call yields only the number of files, which sizes the array for
    // the second.
    list();
    Strings files{std::vector<std::u16string>(record.mFileCount)};
    record.mFiles = files.Data();
    if (record.mFileCount > 0)
        list();

    // An entry stays empty when a file has gone between the two calls.
    std::vector<std::string> paths;
    for (const std::u16string& file : files.GetTexts())
        if (!file.empty())
            paths.push_back(UTF16ToUTF8(file));
    return paths;
}

std::string Clip::ChooseCopyPath(const std::string& inProposedPath) const
{
    const UTF16String proposed = UTF8ToUTF16(inProposedPath);
    imCopyDestinationRec record = {GetInstance(), {}, mPath.c_str(), proposed.c_str(), nullptr};
    const int result = mModule.Call(imMakeCopyDestinationPath, &record);
    // The block takes over the chosen path before the result is checked, so it is freed even when
    // Expect throws.
    const Block chosen(record.mChosenPath);
    Expect(result, imDone, "cannot choose a place for the copy");
    return UTF16ToUTF8(static_cast<const char16_t*>(chosen.get()));
}

void Clip::CopyTo(const std::string& inPath, CopyProgress inProgress) const
{
    const UTF16String destination = UTF8ToUTF16(inPath);
    // The record borrows both strings and the address of the parameter inProgress. All of them
    // live until this method returns, which covers the progress calls made during the copy.
    imCopyRec record = {GetInstance(), {}, mPath.c_str(), destination.c_str(), ForwardProgress, &inProgress};
    // Throws directly instead of using Expect, so that the message can name the destination.
    if (const int result = mModule.Call(imCopyClipFiles, &record); result != imDone)
        throw SelectorError("cannot copy to " + inPath, result);
}

} // namespace Host
