/*
 * Gives offsets and sizes in bytes for the fields of a stored record, for use with helpers such as
 * Peek and Poke. Offsets count from the start of the record, also for fields within the image
 * settings, and need not be aligned.
 */
#pragma once

#include "Support/Bytes.h"

/// Bytes of the stored settings record, written down apart from the importer's own struct so that they check it.
namespace Testing::Record {

inline constexpr std::size_t kSize = 1551;

inline constexpr std::size_t kVersion = 0;
inline constexpr std::size_t kTimecodePreference = 4;
inline constexpr std::size_t kPreviewPixelFormat = 8;
// The block covers bytes 9 to 376, as 9 + 368 = 377 is where the preset name starts. The offsets
// from kColorVersion to kLutEnabled lie inside it.
inline constexpr std::size_t kImageSettings = 9;
inline constexpr std::size_t kImageSettingsSize = 368;
inline constexpr std::size_t kColorVersion = 9;
inline constexpr std::size_t kKelvin = 13;
inline constexpr std::size_t kISO = 53;
inline constexpr std::size_t kGammaCurve = 57;
inline constexpr std::size_t kColorSpace = 61;
inline constexpr std::size_t kShadow = 129;
inline constexpr std::size_t kFLEX = 133;
inline constexpr std::size_t kTEB = 293;
inline constexpr std::size_t kExposureAdjust = 301;
inline constexpr std::size_t kLutHandle = 345;
inline constexpr std::size_t kLutEnabled = 353;
inline constexpr std::size_t kPresetName = 377;
inline constexpr std::size_t kPresetNameSize = 128;
inline constexpr std::size_t kUseCameraOrientation = 506;
inline constexpr std::size_t kHDRMode = 507;
inline constexpr std::size_t kHDRBlend = 511;
inline constexpr std::size_t kTrackCount = 515;
inline constexpr std::size_t kOriginalWidth = 519;
inline constexpr std::size_t kOriginalHeight = 523;
// The last field: 527 + 1024 = 1551, which is kSize.
inline constexpr std::size_t kLutPath = 527;
inline constexpr std::size_t kLutPathSize = 1024;

} // namespace Testing::Record
