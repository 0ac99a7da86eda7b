/*
 * Stores the state as the plain bytes of its struct, in one file in the host's documents folder.
 * Reordering or resizing the struct's fields therefore changes the file format.
 */
#include "UIStateFile.h"

#include "Kiln/File.h"
#include "Kiln/Paths.h"
#include "velacore/FileUtils.h"

namespace Kestrel::Dialog {

using namespace velacore;

namespace {

/// Both are empty when the host has no documents folder.
struct UIStatePaths
{
    UTF16String mFolder;
    UTF16String mFile;
};

UIStatePaths GetUIStateFilePath()
{
    const UTF16String folder =
        utility::FileUtils::AddTrailingSlash(Kiln::DirectoryRegistry::FindDirectory("corviddocuments"));
    // Without a folder the file path must be empty too, or the bare name would be taken as a
    // relative path.
    return {folder, folder.empty() ? folder : folder + u"KestrelUIState"};
}

} // namespace

void ReadUIStateFile(UIStateFile& ioState)
{
    Kiln::File file;
    UIStateFile state;
    // The bytes go into a local copy first, so a failed read cannot leave the caller's state half
    // overwritten.
    if (!ResultFailed(file.Open(GetUIStateFilePath().mFile)) && file.SizeOnDisk() == sizeof state &&
        !ResultFailed(file.Read(&state, sizeof state)))
        ioState = state;
}

void WriteUIStateFile(const UIStateFile& inState)
{
    const UIStatePaths paths = GetUIStateFilePath();
    if (utility::FileUtils::DirectoryExists(paths.mFolder) && Kiln::Directory(paths.mFolder).IsDirectoryWriteable())
        Kiln::File::WriteWhole(paths.mFile, {reinterpret_cast<const char*>(&inState), sizeof inState});
}

} // namespace Kestrel::Dialog
