#pragma once

#include "ClipInfo.h"
#include "ImageProcessingLimits.h"
#include "ImportOptions.h"
#include "velacore/Geometry.h"
#include "velacore/References.h"
#include "velacore/Strings.h"

#include <functional>

namespace Kestrel {

using TimecodeBuffer = TextField<256>;

/// What the dialog asks a FrameProvider for.
struct PreviewRequest
{
    std::uint64_t mFrameNumber;
    RectT<int> mOutputRect;
    const ImportOptions& mOptions;
    ClipPtr mClip; ///< Whose timecode is read; may be null.
    std::uint32_t mClipIdentity;
    std::int32_t mTimecodeChoice; ///< 0 for the edge timecode, else the absolute one.
    TimecodeBuffer* mTimecode;    ///< May be null. Written also when the decode fails.
    CvSDKGuid mColorSpaceID;
    bool* mLutDropped = nullptr; ///< May be null. Whether the frame goes without a LUT that the record switches on.
};

/// Decodes one frame and waits for it, on any thread. The caller owns the answer, which is null after a failure.
using FrameProvider = std::function<Frix(const PreviewRequest&)>;

/// All that passes between the importer and one run of the dialog.
struct KestrelSetupDialogDataExchange
{
    bool mCancelled = false;
    ImageProcessingLimits mLimits{};
    ImportOptions mImportOptions{};
    ImageSettings mClipDefaultSettings{}; ///< What the dialog takes for the clip's own settings.
    velacore::UTF16String mPresetsFolder;
    KestrelClient::ZenoR3FileClient mClipInfo;
    FrameProvider mFrameProvider;
    ClipPtr mClip;

    void SetClip(ClipPtr inClip) { mClip = std::move(inClip); }
    void SetFrameProvider(FrameProvider inProvider) { mFrameProvider = std::move(inProvider); }
};
using DataExchangeRef = velacore::classref::InterfaceRef<KestrelSetupDialogDataExchange>;

} // namespace Kestrel
