/*
 * Limits settings to the ranges of the field tables, and converts curves to and from text. Reading
 * the camera's settings starts from the initial values, overlays the metadata items that the
 * tables name, and limits the result last, so whatever the metadata holds ends up in range.
 */
#include "Fields.h"

#include "Numbers.h"

#include <algorithm>
#include <cmath>

namespace VireoSDK {
namespace {

template <class T>
void Limit(T& ioValue, T inMinimum, T inMaximum, T inInitial)
{
    // std::clamp would hand a NaN straight back, since each comparison with it is false.
    ioValue = std::isnan(ioValue) ? inInitial : std::clamp(ioValue, inMinimum, inMaximum);
}

void Limit(SdkCurve& ioCurve, float inMinimum, float inMaximum, const SdkCurve& inInitial)
{
    for (std::size_t index = 0; index < ioCurve.size(); ++index)
        Limit(ioCurve[index], inMinimum, inMaximum, inInitial[index]);
}

} // namespace

void LimitProcessingSettings(Settings& ioSettings)
{
    const Settings initial;
    ForEachField([&](const auto& inField) {
        Limit(ioSettings.*inField.mMember, inField.mMinimum, inField.mMaximum, initial.*inField.mMember);
    });
}

float LimitHdrBias(float inBias)
{
    Limit(inBias, -1.f, 1.f, 0.f);
    return inBias;
}

bool ParseValue(std::string_view inText, SdkCurve& ioCurve)
{
    // Parsed into a copy, so that a text that fails halfway leaves the caller's curve whole.
    SdkCurve curve{};
    for (float& value : curve)
    {
        const std::string_view number = inText.substr(0, inText.find(' '));
        if (!ParseValue(number, value))
            return false;
        // The last number has no blank after it, so the step is capped at what is left.
        inText.remove_prefix(std::min(number.size() + 1, inText.size()));
    }
    if (inText.empty())
        ioCurve = curve;
    return inText.empty();
}

std::string FormatValue(const SdkCurve& inCurve)
{
    std::string text;
    for (const float value : inCurve)
        text += (text.empty() ? "" : " ") + FormatValue(value);
    return text;
}

Settings ReadAsShotSettings(const Metadata& inMetadata)
{
    Settings settings;
    ForEachField([&](const auto& inField) {
        if (inField.mAsShotKey)
            ParseValue(inMetadata.GetText(inField.mAsShotKey), settings.*inField.mMember);
    });
    // The metadata can ask for a newer version than the camera's own setting; the higher one wins.
    // Limiting comes afterwards, as either may be out of range.
    settings.mColorVersion = std::max(settings.mColorVersion, inMetadata.GetInt(Keys::kMinimumColorVersion));
    LimitProcessingSettings(settings);
    return settings;
}

} // namespace VireoSDK
