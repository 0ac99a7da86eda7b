#pragma once

#include "DataExchange.h"

namespace Kestrel::Dialog {

/// The colour space with which frames are tagged: that of the clip's own settings, not of the edited ones.
/// For the UI thread, since a reset changes them.
CvSDKGuid GetPreviewColorSpaceID(const KestrelSetupDialogDataExchange& inExchange);

/// The clip's size divided by `inDivisor`.
RectT<int> GetOutputRect(const KestrelClient::ZenoR3FileClient& inClipInfo, int inDivisor);

/// The caller owns the frame; null when there is none. For any thread: it reads only what no handler changes.
/// `outLutDropped`, when given, tells whether the frame went without the LUT that the options switch on.
Frix RenderPreviewFrame(const KestrelSetupDialogDataExchange& inExchange, std::uint64_t inFrame,
                        const RectT<int>& inOutputRect, const ImportOptions& inOptions, const CvSDKGuid& inColorSpaceID,
                        TimecodeBuffer* outTimecode, bool* outLutDropped = nullptr);

} // namespace Kestrel::Dialog
