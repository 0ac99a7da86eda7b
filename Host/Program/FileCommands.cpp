// make-clip, files and copy.

#include "Files.h"
#include "OpenedClip.h"
#include "Reporting.h"

#include <filesystem>
#include <iostream>

namespace Host {

// The clip path names the file to be made; what goes into it comes entirely from the recipe in the
// arguments.
void RunMakeClip(const Arguments& inArguments)
{
    VireoSDK::MakeClip(ResolvePath(inArguments.mClip), inArguments.mRecipe);
}

void RunFiles(const Arguments& inArguments)
{
    OpenedClip clip(inArguments);
    for (const std::string& path : clip->ListFiles())
        std::cout << path << '\n';
}

void RunCopy(const Arguments& inArguments)
{
    using std::filesystem::path;

    OpenedClip clip(inArguments);
    // The proposal is the output folder joined with the clip's own file name: "out" and "a/b.ext"
    // propose "out/b.ext". The importer's answer, not the proposal, is copied to and printed.
    const std::string copy =
        clip->ChooseCopyPath(ResolvePath(inArguments.mOutput / path(inArguments.mClip).filename()));
    {
        // The inner block ends the bar's life, and so wipes it, before the path is printed.
        ProgressBar progress("Copying");
        clip->CopyTo(copy, [&](double inFraction) {
            progress.Show(inFraction);
            return true;
        });
    }
    std::cout << copy << '\n';
}

} // namespace Host
