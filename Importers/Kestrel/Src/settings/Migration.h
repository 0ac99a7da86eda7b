#pragma once

#include "ImportOptions.h"
#include "ThreadSafeClip.h"

#include <span>

namespace Kestrel {

/// True for a stored block of the current version and size.
bool IsCurrentRecord(std::span<const std::byte> inStored);

/// A current record from the clip's defaults and whatever the stored block's version offers. The block may be
/// empty, or hold any bytes; nothing outside it is read.
ImportOptions MigrateStoredRecord(const ClipPtr& inClip, std::span<const std::byte> inStored);

/// Mends a text that has no terminator: a name is cut, a path emptied. Other texts keep every byte.
void TerminateTexts(ImportOptions& ioOptions);

/// The start of the oldest records, and all that an old preset has: 116 bytes of settings, without a colour version.
struct [[gnu::packed]] OldestRecordStart
{
    std::int32_t mVersion;
    std::int32_t mTimecodePreference;
    std::uint8_t mPreviewPixelFormat;
    std::byte mSettingsFromKelvin[116];
};
static_assert(sizeof(OldestRecordStart) == 125);
PIN_OFFSET(OldestRecordStart, mTimecodePreference, 4);
PIN_OFFSET(OldestRecordStart, mPreviewPixelFormat, 8);
PIN_OFFSET(OldestRecordStart, mSettingsFromKelvin, 9);

} // namespace Kestrel
