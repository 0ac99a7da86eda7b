#pragma once

#include "VireoSDK/Clip.h"

#include <memory>
#include <string>

namespace Kestrel {

/// An SDK clip that knows the path it was loaded from, which the SDK does not tell. It is shared only as const, so that
/// nothing loads it again once it is shared: only the two functions below make one, and only the second loads it.
class ClipWithPath final : public VireoSDK::Clip
{
public:
    /// Empty for a clip that was not loaded.
    std::string_view GetPath() const { return mPath; }

private:
    ClipWithPath() = default;

    friend std::shared_ptr<ClipWithPath> MakeClipWithPath();
    friend std::shared_ptr<const ClipWithPath> LoadThreadSafeClip(std::string_view inPath);

    std::string mPath;
};

using ClipPtr = std::shared_ptr<const ClipWithPath>;

/// An empty clip whose last owner, on whatever thread, destroys it under the process-wide clip mutex.
ClipPtr MakeThreadSafeClip();

/// Such a clip, loaded from the path under that mutex before it is shared; its status tells how the load went.
ClipPtr LoadThreadSafeClip(std::string_view inPath);

/// The path that the clip was loaded from; empty for no clip, or one that was not loaded. A clip without a path has
/// no sidecar.
std::string_view GetClipPath(const ClipPtr& inClip);

/// False also when the SDK's query throws, which is logged.
bool IsGPUDecodable(const ClipPtr& inClip);

bool IsVRWTEClip(const ClipPtr& inClip);
bool IsTRAWClip(const ClipPtr& inClip);

/// True when the camera recorded the picture upside down.
bool IsFlippedVertically(const VireoSDK::Clip& inClip);

} // namespace Kestrel
