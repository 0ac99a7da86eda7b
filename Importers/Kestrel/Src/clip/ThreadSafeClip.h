#pragma once

#include "R3DSDK/Clip.h"

#include <memory>

namespace Kestrel {

using ClipPtr = std::shared_ptr<R3DSDK::Clip>;

/// An empty clip whose last owner, on whatever thread, destroys it under the process-wide clip mutex.
ClipPtr MakeThreadSafeClip();

/// Loads under that mutex; the clip's status tells how it went.
void LoadClip(R3DSDK::Clip& ioClip, std::string_view inPath);

/// False also when the SDK's query throws, which is logged.
bool IsGPUDecodable(const ClipPtr& inClip);

bool IsR3DNEClip(const ClipPtr& inClip);
bool IsNRAWClip(const ClipPtr& inClip);

/// True when the camera recorded the picture upside down.
bool IsFlippedVertically(const R3DSDK::Clip& inClip);

} // namespace Kestrel
