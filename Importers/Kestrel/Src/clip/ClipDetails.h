#pragma once

#include "ClipInfo.h"

namespace Kestrel {

/// A localised heading and a line for each property that the clip has, in UTF-8.
std::string MakeClipDetailsText(const VireoSDK::Clip& inClip, const KestrelClient::ZenoR3FileClient& inInfo);

} // namespace Kestrel
