/*
 * Copies image settings between the SDK's record and the packed stored one, field by field along
 * kImageSettingsFields. Only the full conversion from the SDK limits values and replaces unlisted
 * codes; the partial copies and the way to the SDK take values as they are. Reserved bytes have no
 * row in the table, so the copies leave them alone.
 */
#include "SettingsConversion.h"

#include "ImageProcessingLimits.h"
#include "ImageSettingsFields.h"

namespace Kestrel {
namespace {

void CopyField(void* outTarget, std::size_t inTargetOffset, const void* inSource, std::size_t inSourceOffset,
               std::size_t inSize)
{
    std::memcpy(static_cast<std::byte*>(outTarget) + inTargetOffset,
                static_cast<const std::byte*>(inSource) + inSourceOffset, inSize);
}

/// The fields from the one at block byte `inFirst` to the one at `inLast`.
void CopyFromSDK(const SdkImageProcessingSettings& inSdkSettings, std::size_t inFirst, std::size_t inLast,
                 ImageSettings& ioSettings)
{
    // Both ends are inclusive and only a field's start is tested, so a range from 0 to the
    // struct's size covers the last field as well.
    for (const ImageSettingsField& field : kImageSettingsFields)
        if (field.mOffset >= inFirst && field.mOffset <= inLast)
            CopyField(&ioSettings, field.mOffset, &inSdkSettings, field.mSdkOffset, field.mSize);
}

// Colour space code 7, for instance, is in no list entry and becomes 1, Rec.709.
std::int32_t KnownOrDefault(const ChoiceList& inList, std::int32_t inCode)
{
    return inList.IndexOf(inCode) ? inCode : inList.mDefaultCode;
}

} // namespace

// Also changes the caller's SDK record, which afterwards holds the limited values and replaced
// codes. The stored record's reserved bytes keep what they had.
ImageSettings& ImportOptionsFromSDKSettings(ImageSettings& ioSettings, SdkImageProcessingSettings& ioSdkSettings)
{
    const ImageProcessingLimits limits = BuildImageProcessingLimits();
    VireoSDK::LimitProcessingSettings(ioSdkSettings);
    ioSdkSettings.mGammaCurve = KnownOrDefault(limits.mGammaCurves, ioSdkSettings.mGammaCurve);
    ioSdkSettings.mColorSpace = KnownOrDefault(limits.mColorSpaces, ioSdkSettings.mColorSpace);

    CopyFromSDK(ioSdkSettings, 0, sizeof(ImageSettings), ioSettings);
    return ioSettings;
}

ImageSettings ImportOptionsFromSDKSettings(SdkImageProcessingSettings inSdkSettings)
{
    // Zeroed first because the copy skips the reserved bytes, which must be 0 in a new record. The
    // SDK record came by value, so the caller's own is not altered.
    ImageSettings settings{};
    return ImportOptionsFromSDKSettings(settings, inSdkSettings);
}

SdkImageProcessingSettings SDKSettingsFromImportOptions(const ImageSettings& inSettings)
{
    // Members of the SDK's record that have no row in the table keep what its construction gives
    // them.
    SdkImageProcessingSettings sdkSettings;
    sdkSettings.mISO = sdkSettings.mPDlogBlack = sdkSettings.mPDlogWhite = 0; // For their upper halves.
    for (const ImageSettingsField& field : kImageSettingsFields)
        CopyField(&sdkSettings, field.mSdkOffset, &inSettings, field.mOffset, field.mSize);
    return sdkSettings;
}

void CopyLiftGammaGainFromSDKSettings(const SdkImageProcessingSettings& inSdkSettings, ImageSettings& ioSettings)
{
    CopyFromSDK(inSdkSettings, offsetof(ImageSettings, mLGGLiftRed), offsetof(ImageSettings, mLGGGainBlue), ioSettings);
}

void CopyCurvesFromSDKSettings(const SdkImageProcessingSettings& inSdkSettings, ImageSettings& ioSettings)
{
    // Takes the red, green and blue curves at bytes 128, 168 and 208; the luma curve at 68 is
    // outside the range.
    CopyFromSDK(inSdkSettings, offsetof(ImageSettings, mRedCurve), offsetof(ImageSettings, mBlueCurve), ioSettings);
}

void TakeStoredSettings(std::span<const std::byte> inBytes, std::size_t inFirstByte, ImageSettings& ioSettings)
{
    // A field that is only partly there is skipped and keeps its value. With 128 bytes from byte
    // 0, mFLEX at 124 just fits, while mRedCurve, which starts at 128, is left as it was.
    for (const ImageSettingsField& field : kImageSettingsFields)
        if (field.mOffset >= inFirstByte && field.mOffset + field.mSize <= inFirstByte + inBytes.size())
            CopyField(&ioSettings, field.mOffset, inBytes.data(), field.mOffset - inFirstByte, field.mSize);
}

} // namespace Kestrel
