#pragma once

#include <array>
#include <cstdint>

namespace Kestrel::Dialog {

/// What the dialog remembers from one run to the next, whatever the clip. A new one holds the defaults.
struct UIStateFile
{
    std::uint8_t mVersion = 1;
    std::array<std::uint8_t, 7> mLegacySectionOpened = {1, 1, 1, 1, 1, 1, 1}; ///< From top to bottom.
    std::uint8_t mCurveChannel = 0;
    std::uint8_t mHistogramMode = 0;
};
static_assert(sizeof(UIStateFile) == 10);

/// Leaves the state alone unless there is a file of exactly its size.
void ReadUIStateFile(UIStateFile& ioState);
/// A failure is silent, and leaves the previous file.
void WriteUIStateFile(const UIStateFile& inState);

} // namespace Kestrel::Dialog
