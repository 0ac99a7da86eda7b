#pragma once

#include "R3DSDK/Clip.h"

#include <memory>
#include <string>

namespace Kestrel {

using ClipPtr = std::shared_ptr<R3DSDK::Clip>;

/// An empty clip whose last owner, on whatever thread, destroys it under the process-wide clip mutex.
ClipPtr MakeThreadSafeClip();

/// Loads under that mutex, before the clip is shared; the clip's status tells how it went.
void LoadClip(const ClipPtr& ioClip, std::string_view inPath);

/// The path that LoadClip was given; empty for a clip that MakeThreadSafeClip did not make.
std::string_view GetClipPath(const ClipPtr& inClip);

/// False also when the SDK's query throws, which is logged.
bool IsGPUDecodable(const ClipPtr& inClip);

bool IsR3DNEClip(const ClipPtr& inClip);
bool IsNRAWClip(const ClipPtr& inClip);

/// True when the camera recorded the picture upside down.
bool IsFlippedVertically(const R3DSDK::Clip& inClip);

} // namespace Kestrel
