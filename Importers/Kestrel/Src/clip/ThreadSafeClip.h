#pragma once

#include "VireoSDK/Clip.h"

#include <memory>
#include <string>

namespace Kestrel {

/// An SDK clip that knows the path it was loaded from, which the SDK does not tell. Only MakeThreadSafeClip makes one.
class ClipWithPath final : public VireoSDK::Clip
{
public:
    /// Empty until LoadClip has been given one.
    std::string_view GetPath() const { return mPath; }

private:
    ClipWithPath() = default;
    using VireoSDK::Clip::Load; ///< Through LoadClip, which keeps the path.

    friend std::shared_ptr<ClipWithPath> MakeThreadSafeClip();
    friend void LoadClip(const std::shared_ptr<ClipWithPath>& ioClip, std::string_view inPath);

    std::string mPath;
};

using ClipPtr = std::shared_ptr<ClipWithPath>;

/// An empty clip whose last owner, on whatever thread, destroys it under the process-wide clip mutex.
ClipPtr MakeThreadSafeClip();

/// Loads under that mutex, before the clip is shared; the clip's status tells how it went.
void LoadClip(const ClipPtr& ioClip, std::string_view inPath);

/// The path that LoadClip was given; empty for no clip, or one that has not been given a path. A clip without a path
/// has no sidecar.
std::string_view GetClipPath(const ClipPtr& inClip);

/// False also when the SDK's query throws, which is logged.
bool IsGPUDecodable(const ClipPtr& inClip);

bool IsVRWTEClip(const ClipPtr& inClip);
bool IsTRAWClip(const ClipPtr& inClip);

/// True when the camera recorded the picture upside down.
bool IsFlippedVertically(const VireoSDK::Clip& inClip);

} // namespace Kestrel
