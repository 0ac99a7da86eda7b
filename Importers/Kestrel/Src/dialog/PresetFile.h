#pragma once

#include "ImportOptions.h"
#include "velacore/Result.h"
#include "velacore/Strings.h"

#include <optional>

namespace Kestrel::Dialog {

inline constexpr velacore::UTF16View kPresetExtension = u".qls";

/// The file's record as a current one, with terminated texts and reserved bytes of 0. Its track count and sizes
/// are still the file's. Nothing for a file that cannot be read or is no preset.
std::optional<ImportOptions> LoadPreset(velacore::UTF16View inPath);

/// A failure leaves a file that was there whole.
velacore::Result StorePreset(velacore::UTF16View inPath, const ImportOptions& inOptions);

} // namespace Kestrel::Dialog
