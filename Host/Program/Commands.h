#pragma once

// The commands of kestrel-host. Each throws when it fails.

#include "HostApi/Codes.h"
#include "VireoSDK/ClipMaker.h"

#include <optional>
#include <string>

namespace Host {

/// What the command line says. Paths are as the user gave them.
struct Arguments
{
    void (*mCommand)(const Arguments&) = nullptr;
    std::uint32_t mTraceLevel = 0;
    std::string mClip;
    std::string mOutput;
    std::optional<std::string> mOptionsFile;

    VireoSDK::ClipRecipe mRecipe;

    std::uint32_t mFrame = 0;
    std::uint32_t mScale = 1;
    std::uint32_t mLoops = 1;
    CvPixelFormat mPixelFormat = CvPixelFormat::BGRX8u;

    bool mWhiteBalance = false;
    std::uint32_t mSkin = 7;
    bool mSprigLayouts = false; ///< The dialog is read from the older copy of its layouts.
    std::optional<std::string> mTransmitFile;
};

/// Answers an exit status when there is nothing to run: after the help, or after the line on a mistake.
std::optional<int> ParseCommandLine(int inCount, const char* const* inWords, Arguments& outArguments);

void RunMakeClip(const Arguments& inArguments);
void RunInfo(const Arguments& inArguments);
void RunAudio(const Arguments& inArguments);
void RunFiles(const Arguments& inArguments);
void RunCopy(const Arguments& inArguments);
void RunFrame(const Arguments& inArguments);
void RunPlay(const Arguments& inArguments);
void RunSettings(const Arguments& inArguments);
void RunSaveSidecar(const Arguments& inArguments);
void RunReloadSidecar(const Arguments& inArguments);

} // namespace Host
