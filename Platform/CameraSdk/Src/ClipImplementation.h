#pragma once

#include "ClipFile.h"
#include "Sidecar.h"

namespace VireoSDK {

struct Clip::Implementation
{
    bool IsLoaded() const { return mStatus == kStatusOK; }

    Status mStatus = kStatusNotLoaded;
    ClipFile mFile;
    std::optional<Sidecar> mSidecar; ///< There once the clip is loaded.
};

} // namespace VireoSDK
