#pragma once

// A record from outside (the host's stored block, a preset file) may hold any bytes. These keep one that no decode
// could develop from reaching the decoder and from being stored again.

#include "ImportOptions.h"
#include "ThreadSafeClip.h"

namespace Kestrel {

/// Whether every number of the record is finite and its HDR mode names a blend or one of the clip's tracks.
bool IsSaneRecord(const ImportOptions& inOptions, std::uint32_t inTrackCount);

/// Whether some clip could develop the record: its numbers are finite, and its HDR mode may name a track that only
/// another clip has.
bool IsSaneForSomeClip(const ImportOptions& inOptions);

/// Gives what is not sane in the record the clip's own value, or the default where the clip has none or there is
/// no clip. A sane record keeps every byte. Answers whether it was sane.
bool MakeSaneRecord(const ClipPtr& inClip, ImportOptions& ioOptions);

} // namespace Kestrel
