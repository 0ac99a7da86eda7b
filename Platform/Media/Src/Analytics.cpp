#include "Media/Analytics.h"

#include "velacore/Diagnostics.h"

#include <map>

namespace velaappsupport::analytics {

QDXEvent::QDXEvent(std::string_view inCategory, std::string_view inSubCategory, std::string_view inAction,
                   std::string_view inSubject)
    : mText(inCategory)
{
    for (const std::string_view level : {inSubCategory, inAction, inSubject})
        mText.append("/").append(level);
}

void QDXEvent::AddQDXData(std::string_view inNamespace, std::string_view inKey, std::string_view inValue)
{
    mText.append("; ").append(inNamespace).append(".").append(inKey).append("=").append(inValue);
}

std::string GetQDXDataUnknownMagicValue()
{
    return "<unknown>";
}

std::string GetQDXDataNoneMagicValue()
{
    return "<none>";
}

void QDXUsageLogger::LogEvent(const QDXEvent& inEvent)
{
    VELA_TRACE("Usage", 5, inEvent.AsText());
}

} // namespace velaappsupport::analytics

std::string Marlowe::RawQDXUtility::FromVireoRawColorSpaceToString(std::int32_t inColorSpace, std::int32_t inGammaCurve)
{
    static const std::map<std::int32_t, std::string> kColorSpaces = {{1, "Rec.709"}, {15, "Wide gamut"}};
    static const std::map<std::int32_t, std::string> kGammaCurves = {{15, "BT.1886"}, {18, "Log"}};

    if (!kColorSpaces.contains(inColorSpace) || !kGammaCurves.contains(inGammaCurve))
        return {};
    return kColorSpaces.at(inColorSpace) + " / " + kGammaCurves.at(inGammaCurve);
}
