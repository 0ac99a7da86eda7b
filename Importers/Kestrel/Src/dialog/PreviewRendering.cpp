/*
 * Works out the size and colour space of a preview and passes the render request to the exchange's
 * frame provider.
 */
#include "PreviewRendering.h"

#include "ColorCodes.h"
#include "Media/Halcyon.h"

namespace Kestrel::Dialog {

// Built from the clip's default settings, so edits in the dialog do not change the result.
CvSDKGuid GetPreviewColorSpaceID(const KestrelSetupDialogDataExchange& inExchange)
{
    const ImageSettings& settings = inExchange.mClipDefaultSettings;
    const auto codes = MakeSEIColorCodes(settings.mColorSpace, settings.mGammaCurve, CvPixelFormat::BGRX32f);
    return HC::VELAColorSpaceToCvSDKColorSpaceID(HC::VELAColorSpaceFromSEIColorCodes2(codes));
}

// Integer division drops the remainder: 4099 x 2161 with a divisor of 4 gives 1024 x 540. The
// divisor must not be 0.
RectT<int> GetOutputRect(const KestrelClient::ZenoR3FileClient& inClipInfo, int inDivisor)
{
    return {0, 0, static_cast<int>(inClipInfo.mWidth) / inDivisor, static_cast<int>(inClipInfo.mHeight) / inDivisor};
}

Frix RenderPreviewFrame(const KestrelSetupDialogDataExchange& inExchange, std::uint64_t inFrame,
                        const RectT<int>& inOutputRect, const ImportOptions& inOptions, const CvSDKGuid& inColorSpaceID,
                        TimecodeBuffer* outTimecode, bool* outLutDropped)
{
    // On this path neither output is written, so callers should set both beforehand, as
    // UpdatePreview does.
    if (!inExchange.mFrameProvider)
        return nullptr;
    return inExchange.mFrameProvider({
        .mFrameNumber = inFrame,
        .mOutputRect = inOutputRect,
        .mOptions = inOptions,
        .mClip = inExchange.mClip,
        .mClipIdentity = static_cast<std::uint32_t>(inExchange.mClipInfo.mClipIdentity),
        .mTimecodeChoice = inOptions.mTimecodePreference,
        .mTimecode = outTimecode,
        .mColorSpaceID = inColorSpaceID,
        .mLutDropped = outLutDropped,
    });
}

} // namespace Kestrel::Dialog
