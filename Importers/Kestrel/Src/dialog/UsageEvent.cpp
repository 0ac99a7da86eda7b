/*
 * Builds one analytics event from the accepted settings and hands it to the usage logger. Numbers
 * go out as text, and the two helpers turn the floats and the color version into that text.
 */
#include "UsageEvent.h"

#include "Media/Analytics.h"
#include "velacore/Strings.h"

namespace Kestrel::Dialog {

using namespace KestrelClient;
using namespace velaappsupport::analytics;

namespace {

std::string NumberText(float inValue)
{
    constexpr int kDigits = 12;
    return velacore::utility::ConvertFloatToBufferT(inValue, kDigits);
}

// Returns views of string literals, so the text outlives the call. A version outside the three
// cases gives empty text.
std::string_view ColorVersionText(std::int32_t inColorVersion)
{
    switch (inColorVersion)
    {
    case kColorVersion1:
        return "ColorVersion1 - Legacy";
    case kColorVersion2:
        return "ColorVersion2 - Legacy";
    case kColorVersionVPP2:
        return "ColorVersion3 - VPP2";
    default:
        return "";
    }
}

} // namespace

void SendUsageEvent(const ImageSettings& inSettings)
{
    const std::string colorSpace =
        Marlowe::RawQDXUtility::FromVireoRawColorSpaceToString(inSettings.mColorSpace, inSettings.mGammaCurve);
    const bool isVPP2 = inSettings.mColorVersion == kColorVersionVPP2;

    QDXEvent event("ASSETMGMT", "Properties", "modify", "source-settings");
    event.AddQDXData("vela", "video_codec_four_cc", "VRWC");
    event.AddQDXData("content", "extension", ".vrw");
    // A color space and gamma curve without a name are reported with the analytics library's value
    // for unknown, not as an empty string.
    event.AddQDXData("vela", "colorspace_name", colorSpace.empty() ? GetQDXDataUnknownMagicValue() : colorSpace);
    // VPP2 keeps its exposure in a field of its own: with kColorVersionVPP2 mExposureAdjust is
    // sent, with kColorVersion2 mExposure.
    event.AddQDXData("vela", "exposure", NumberText(isVPP2 ? inSettings.mExposureAdjust : inSettings.mExposure));
    event.AddQDXData("vela", "white_balance", GetQDXDataNoneMagicValue());
    event.AddQDXData("vela", "tint", NumberText(inSettings.mTint));
    event.AddQDXData("vela", "color_version", ColorVersionText(inSettings.mColorVersion));
    event.AddQDXData("vela", "color_temperature", NumberText(inSettings.mKelvin));
    event.AddQDXData("vela", "ui_path_to_access", "click:source-settings-dialog");
    QDXUsageLogger::LogEvent(event);
}

} // namespace Kestrel::Dialog
