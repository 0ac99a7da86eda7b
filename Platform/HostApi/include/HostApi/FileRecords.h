#pragma once

// Records of the selectors that list and copy a clip's files.

#include "HostApi/Types.h"

/// param1 of imListClipFiles.
struct [[gnu::packed]] imFileListRec
{
    void* mInstance;
    std::uint8_t mHostOwned[8];
    CvSDKString mClipPath;
    std::uint32_t mFileCount; ///< 0 asks for the count.
    CvSDKString* mFiles;
};
PIN_OFFSET(imFileListRec, mClipPath, 16);
PIN_OFFSET(imFileListRec, mFileCount, 32);
PIN_OFFSET(imFileListRec, mFiles, 36);

/// param1 of imCopyClipFiles.
struct [[gnu::packed]] imCopyRec
{
    void* mInstance;
    std::uint8_t mHostOwned[8];
    const char16_t* mSourcePath;
    const char16_t* mDestinationPath;
    std::int32_t (*mProgress)(std::int32_t inDone, std::int32_t inTotal, void* inContext); ///< 0 cancels.
    void* mProgressContext;
};
PIN_OFFSET(imCopyRec, mSourcePath, 16);
PIN_OFFSET(imCopyRec, mDestinationPath, 24);
PIN_OFFSET(imCopyRec, mProgress, 32);
PIN_OFFSET(imCopyRec, mProgressContext, 40);

/// param1 of imMakeCopyDestinationPath.
struct [[gnu::packed]] imCopyDestinationRec
{
    void* mInstance;
    std::uint8_t mHostOwned[8];
    const char16_t* mSourcePath;
    const char16_t* mDestinationPath;
    void* mChosenPath; ///< A new block of the host's memory functions, holding terminated UTF-16.
};
PIN_OFFSET(imCopyDestinationRec, mSourcePath, 16);
PIN_OFFSET(imCopyDestinationRec, mDestinationPath, 24);
PIN_OFFSET(imCopyDestinationRec, mChosenPath, 32);
