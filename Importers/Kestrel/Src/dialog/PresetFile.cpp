/*
 * Reads and writes preset files: a short header followed by one raw record. LoadPreset checks the
 * header, and its version number picks the reader that turns the rest of the file into a current
 * ImportOptions. StorePreset writes only the newer form, with the whole record.
 */
#include "PresetFile.h"

#include "Kiln/File.h"
#include "Migration.h"
#include "SettingsConversion.h"

namespace Kestrel::Dialog {

using namespace KestrelClient;

namespace {

// Packed because this is the layout in the file: 6 bytes of magic and 4 of version make 10. With
// usual alignment the version would start at byte 8 and the size would be 12.
struct [[gnu::packed]] PresetHeader
{
    static constexpr std::uint32_t kVersionOldBlock = 1;
    static constexpr std::uint32_t kVersionWholeRecord = 2;

    char mMagic[6] = {'Q', 'U', 'I', 'L', 'L', 'S'};
    std::uint32_t mFileVersion = kVersionWholeRecord;
};
static_assert(sizeof(PresetHeader) == 10);

// Fills the record's bytes directly from the current file position, so Record must be a plain type
// with the file's exact layout.
template <class Record>
bool Read(Kiln::File& ioFile, Record& outRecord)
{
    return !velacore::ResultFailed(ioFile.Read(&outRecord, sizeof outRecord));
}

std::optional<ImportOptions> ReadWholeRecord(Kiln::File& ioFile)
{
    ImportOptions stored;
    if (!Read(ioFile, stored))
        return std::nullopt;

    // The settings are cleared in this copy and refilled from stored, which is why both records
    // are needed.
    ImportOptions options = stored;
    options.mVersion = ImportOptions::kCurrentVersion;
    options.mImageSettings = {};
    TakeStoredSettings(std::as_bytes(std::span(&stored.mImageSettings, 1)), 0, options.mImageSettings);
    options.mPresetName.Set(stored.mPresetName.Get());
    options.mReserved505 = 0;
    options.mLutPath.SetPath(stored.mLutPath.GetPath());
    return options;
}

/// What the old block lacks gets the SDK's initial values: zeros there would develop to black.
std::optional<ImportOptions> ReadOldBlock(Kiln::File& ioFile)
{
    OldestRecordStart block;
    if (!Read(ioFile, block) || (block.mVersion != 13 && block.mVersion != 14))
        return std::nullopt;

    ImportOptions options{};
    options.mVersion = ImportOptions::kCurrentVersion;
    options.mTimecodePreference = block.mTimecodePreference;
    options.mPreviewPixelFormat = block.mPreviewPixelFormat;
    options.mImageSettings = ImportOptionsFromSDKSettings(SdkImageProcessingSettings{});
    options.mImageSettings.mColorVersion = block.mVersion == 13 ? kColorVersion1 : kColorVersion2;
    // The block's settings begin at mKelvin, so they are placed from that offset on.
    TakeStoredSettings(block.mSettingsFromKelvin, offsetof(ImageSettings, mKelvin), options.mImageSettings);
    // Has to follow the steps above, which may have given both fields other values.
    if (block.mVersion == 13)
    {
        // That version knew neither control, so its looks had them off.
        options.mImageSettings.mShadow = 0;
        options.mImageSettings.mFLEX = 0;
    }
    return options;
}

} // namespace

std::optional<ImportOptions> LoadPreset(velacore::UTF16View inPath)
{
    Kiln::File file;
    PresetHeader header;
    // A new header already holds the right magic, so a failed read must be caught before the
    // comparison, or it would pass.
    if (velacore::ResultFailed(file.Open(inPath)) || !Read(file, header) ||
        !std::ranges::equal(header.mMagic, PresetHeader().mMagic))
        return std::nullopt;

    if (header.mFileVersion == PresetHeader::kVersionWholeRecord)
        return ReadWholeRecord(file);
    return header.mFileVersion == PresetHeader::kVersionOldBlock ? ReadOldBlock(file) : std::nullopt;
}

velacore::Result StorePreset(velacore::UTF16View inPath, const ImportOptions& inOptions)
{
    const PresetHeader header;
    Kiln::File file;
    file.Create(inPath);
    file.Write(&header, sizeof header);
    file.Write(&inOptions, sizeof inOptions);
    return file.Close();
}

} // namespace Kestrel::Dialog
