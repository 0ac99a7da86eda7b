/*
 * Lists the files of a clip, proposes a destination for a copy of it, and copies the files there.
 * The handlers take their paths from the host's record and leave the instance unchanged. Listing
 * and copying both build on ListClipFiles. A copy that fails removes the folders it made, as far
 * as they are empty.
 */
#include "Kestrel.h"

#include "ClipFiles.h"
#include "HostServices.h"
#include "Kiln/File.h"
#include "Kiln/Paths.h"
#include "SuiteCache.h"
#include "velacore/FileUtils.h"

#include <filesystem>

namespace Kestrel {

using namespace velacore;
using namespace velacore::utility::FileUtils;
using Kiln::PathUtils::GetFullDirectoryPart;
using Kiln::PathUtils::GetFullFilePart;

namespace {

// What CopyProgressAdapter needs to turn the progress of one file into that of the whole copy. It
// lives on the stack of OnCopyClipFiles, which moves mFileIndex on between the files.
struct CopyProgress
{
    const imCopyRec* mRecord;
    std::uint32_t mFileCount;
    std::uint32_t mFileIndex;
};

bool CopyProgressAdapter(float inFraction, void* inContext)
{
    constexpr std::int32_t kSteps = 1000;

    const auto& progress = *static_cast<const CopyProgress*>(inContext);
    // Without a progress function nobody can stop the copy, so it goes on.
    if (!progress.mRecord || !progress.mRecord->mProgress)
        return true;

    const auto count = static_cast<float>(progress.mFileCount);
    // Each file counts the same, whatever its size. Halfway through the second of four files this
    // is 1/4 + 0.5/4 = 0.375, reported as 375 of 1000. The count is not zero, because
    // OnCopyClipFiles refuses an empty list.
    const float overall = static_cast<float>(progress.mFileIndex) / count + inFraction / count;
    return progress.mRecord->mProgress(static_cast<std::int32_t>(overall * kSteps), kSteps,
                                       progress.mRecord->mProgressContext) != 0;
}

int AnswerForFailedCopy(Result inResult)
{
    switch (inResult)
    {
    case kResultDiskFull:
        return imCopyDiskFull;
    case kResultAccessDenied:
    case kResultNotFound:
    case kResultIOError:
    case kResultAbandoned:
        return imCopyFailed;
    default:
        return imFailed;
    }
}

bool IsEmpty(const char16_t* inText)
{
    return !inText || *inText == u'\0';
}

/// The outermost of the folders that making this one would create; empty when it is there.
std::filesystem::path FindOutermostMissingFolder(const std::filesystem::path& inFolder)
{
    // Climbs from the folder towards the root and remembers the last one that was missing. If
    // /media exists but /media/a does not, /media/a/b gives /media/a. An error while looking ends
    // the climb.
    std::filesystem::path missing;
    std::error_code error;
    for (std::filesystem::path folder = inFolder;
         folder.has_relative_path() && !std::filesystem::exists(folder, error) && !error; folder = folder.parent_path())
        missing = folder;
    return missing;
}

bool IsEmptyFolder(const std::filesystem::path& inPath)
{
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder does not count as a folder and
    // is left alone.
    return std::filesystem::is_directory(std::filesystem::symlink_status(inPath, error)) &&
           std::filesystem::is_empty(inPath, error) && !error;
}

/// From the innermost folder out to the outermost one, as long as each is an empty folder: a failed copy is to
/// leave none that it made and that holds nothing.
void RemoveEmptyFolders(const std::filesystem::path& inInnermost, const std::filesystem::path& inOutermost)
{
    // Nothing was missing before the copy, so there is no folder of its own to remove.
    if (inOutermost.empty())
        return;
    std::error_code error;
    for (std::filesystem::path folder = inInnermost;; folder = folder.parent_path())
        if (!IsEmptyFolder(folder) || !std::filesystem::remove(folder, error) || folder == inOutermost)
            return;
}

} // namespace

int Kestrel::OnListClipFiles(imFileListRec& ioRecord) const
{
    const StringSuite& strings = RequireSuite<StringSuite>();
    UTF16String clipPath;
    if (const SuiteResult result = ReadHostString(strings, ioRecord.mClipPath, clipPath);
        result != 0 || clipPath.empty())
        return result;

    PathList files = ListClipFiles(mClip, clipPath);
    if (UTF16String lutPath = FindSidecarLutPath(files); !lutPath.empty())
        files.push_back(std::move(lutPath));

    // A count of 0 asks for the number of files; a second call with that count and an array gets
    // the paths.
    if (ioRecord.mFileCount == 0)
    {
        ioRecord.mFileCount = static_cast<std::uint32_t>(files.size());
        return imDone;
    }
    if (!ioRecord.mFiles)
        return imFailed;

    // The folder may have gained files since the host asked for the count.
    SuiteResult firstFailure = 0;
    // A path that cannot be handed over does not stop the others, and the first failure becomes
    // the answer. The count also bounds the writes into the host's array.
    for (std::size_t i = 0; i < files.size() && i < ioRecord.mFileCount; ++i)
        if (const SuiteResult result = strings.FromUTF16(files[i].c_str(), &ioRecord.mFiles[i]); firstFailure == 0)
            firstFailure = result;
    return firstFailure;
}

int Kestrel::OnMakeCopyDestinationPath(imCopyDestinationRec& ioRecord) const
{
    if (IsEmpty(ioRecord.mSourcePath) || IsEmpty(ioRecord.mDestinationPath))
        return imFailed;

    // The copy gets a folder named like the one that holds the source: /clips/A001/take.mov,
    // copied into /backup, is to become /backup/A001/take.mov. UniqueFileName is applied to the
    // folder, so the file keeps its name.
    const UTF16String folderName = GetFullFilePart(StripTrailingSlash(GetFullDirectoryPart(ioRecord.mSourcePath)));
    const UTF16String candidate = AddTrailingSlash(GetFullDirectoryPart(ioRecord.mDestinationPath)) + folderName;
    const UTF16String path = AddTrailingSlash(UniqueFileName(candidate)) + GetFullFilePart(ioRecord.mSourcePath);

    // The size is in bytes and includes the terminating zero. The host's record takes over the
    // block.
    ioRecord.mChosenPath =
        CopyToHostBlock(GetMemoryFuncs(mStdParms), path.c_str(), (path.size() + 1) * sizeof(char16_t)).release();
    return ioRecord.mChosenPath ? imDone : imOutOfMemory;
}

int Kestrel::OnCopyClipFiles(const imCopyRec& inRecord) const
{
    if (IsEmpty(inRecord.mSourcePath) || IsEmpty(inRecord.mDestinationPath))
        return imFailed;

    // A sidecar that has outlived its clip would otherwise make a copy that "succeeds".
    const PathList files = ListClipFiles(mClip, inRecord.mSourcePath);
    if (files.empty() || !FileOrDirExists(inRecord.mSourcePath))
        return imFailed;

    const UTF16String targetFolder = GetFullDirectoryPart(inRecord.mDestinationPath);
    const std::filesystem::path targetFolderPath = UTF16ToUTF8(StripTrailingSlash(targetFolder));
    // Must be found before EnsureDirectoryExists makes the folders; afterwards none would be
    // missing, and a failed copy could not tell its own folders from older ones.
    const std::filesystem::path madeFolder = FindOutermostMissingFolder(targetFolderPath);
    EnsureDirectoryExists(targetFolder);

    int answer = imDone;
    CopyProgress progress{&inRecord, static_cast<std::uint32_t>(files.size()), 0};
    // A file that fails does not keep the rest from being tried, and a later success does not
    // clear the failure. If several fail, the last one sets the answer.
    for (const UTF16String& file : files)
    {
        const UTF16String target = JoinPath(targetFolder, GetPathFileName(file));
        if (const Result result = Kiln::File::CopyWithProgress(file, target, CopyProgressAdapter, &progress);
            ResultFailed(result))
            answer = AnswerForFailedCopy(result);
        ++progress.mFileIndex;
    }
    // Files that did arrive stay, and so do the folders that hold them.
    if (answer != imDone)
        RemoveEmptyFolders(targetFolderPath, madeFolder);
    return answer;
}

} // namespace Kestrel
