/*
 * Turns stored records of older versions into current ones. MigrateStoredRecord starts from a
 * record made for the clip, picks a layout by version and block size, and lays the outer fields,
 * the image settings and the version's special rules over it in that order. Whatever the block
 * lacks keeps its starting value. Stored bytes are reached through StoredBlock, which clamps each
 * access to the block.
 */
#include "Migration.h"

#include "ClipSettings.h"
#include "SettingsConversion.h"
#include "SidecarSettings.h"
#include "velacore/Diagnostics.h"

#include <limits>
#include <optional>

namespace Kestrel {

using namespace KestrelClient;

namespace {

// As the largest possible offset it is clamped to the block's end by Slice, so Read finds no bytes
// and ReadOr gives its fallback. Absent fields thus need no test of their own.
constexpr std::size_t kAbsent = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kAnySize = 0;

/// Where an older version keeps what it offers. Its settings begin at the same byte as the current ones.
struct StoredLayout
{
    std::int32_t mVersion;
    std::size_t mBlockSize;
    std::size_t mSettingsSize;
    std::size_t mPresetName = kAbsent; ///< A version with a name also has the timecode preference and format byte.
    std::size_t mOrientation = kAbsent;
    std::size_t mHDRMode = kAbsent;
    std::size_t mHDRBlend = kAbsent;
    std::size_t mOriginalWidth = kAbsent;
    std::size_t mOriginalHeight = kAbsent;
    std::size_t mLutPath = kAbsent;
};

// The size tells apart layouts that share a version: in version 22 the name follows the settings
// at 9 + 360 = 369 in a block of 519 bytes, but in one of 4615 the LUT path is there and the name
// is at 4465. Rows without a name offset take over nothing but image settings.
constexpr StoredLayout kStoredLayouts[] = {
    {13, kAnySize, sizeof(OldestRecordStart::mSettingsFromKelvin), 125},
    {14, kAnySize, 128, 137},
    {15, kAnySize, 284, 293},
    {16, kAnySize, 284, 293, 422, 423},
    {17, kAnySize, 284, 293, 422, 423, 427},
    {18, kAnySize, 284, 293, 422, 423, 427},
    {19, kAnySize, 288, 297, 426, 427, 431},
    {20, kAnySize, 288, 297, 426, 427, 431, 439, 443},
    {22, 519, 360, 369, 498, 499, 503, 511, 515},
    {22, 4615, 360, 4465, 4594, 4595, 4599, 4607, 4611, 369},
    {23, 4615, 360, 4465, 4594, 4595, 4599, 4607, 4611, 369},
    {23, 1551, 360},
    {24, 1543, 360},
};

/// The one way in which a stored block is read.
class StoredBlock
{
public:
    explicit StoredBlock(std::span<const std::byte> inBytes) : mBytes(inBytes) {}

    /// As much of the range as lies inside the block.
    std::span<const std::byte> Slice(std::size_t inOffset, std::size_t inSize) const
    {
        // The offset is clamped first, because subspan must not start past the end. The size is
        // then held against what remains, with no sum that could overflow: Slice(90, 20) of 100
        // bytes gives 10.
        const auto rest = mBytes.subspan(std::min(inOffset, mBytes.size()));
        return rest.first(std::min(inSize, rest.size()));
    }

    /// Nothing unless the field lies wholly inside the block.
    template <class T>
    std::optional<T> Read(std::size_t inOffset) const
    {
        const auto bytes = Slice(inOffset, sizeof(T));
        if (bytes.size() < sizeof(T))
            return std::nullopt;
        T value;
        // Stored fields lie at offsets such as 423 that suit no alignment, so the bytes are copied
        // out rather than read through a cast pointer.
        std::memcpy(&value, bytes.data(), sizeof(T));
        return value;
    }

    template <class T>
    T ReadOr(std::size_t inOffset, T inOtherwise) const
    {
        return Read<T>(inOffset).value_or(inOtherwise);
    }

    // A block of fewer than 4 bytes counts as version 0, which has no layout.
    std::int32_t GetVersion() const { return ReadOr(offsetof(ImportOptions, mVersion), 0); }

    // The first matching row wins. The result points into the constant table, so it outlives this
    // object; it is null for versions without a row, the current one among them.
    const StoredLayout* FindLayout() const
    {
        for (const StoredLayout& layout : kStoredLayouts)
            if (layout.mVersion == GetVersion() &&
                (layout.mBlockSize == kAnySize || layout.mBlockSize == mBytes.size()))
                return &layout;
        return nullptr;
    }

private:
    std::span<const std::byte> mBytes;
};

// The clip must not be null, as it is dereferenced at once.
ImportOptions MakeStartingRecord(const ClipPtr& inClip)
{
    ImportOptions options = MakeDefaultImportOptions(*inClip);
    if (const SdkLutHandle asShotLut = GetAsShotImageSettings(*inClip).mLutHandle; LutName::Of(asShotLut))
        NameLutInRecord(*inClip, asShotLut, options);
    UpdateHDRSettingsFromVMD(inClip, options);
    return options;
}

void TakeOuterFields(const StoredBlock& inStored, const StoredLayout& inLayout, ImportOptions& io)
{
    io.mTimecodePreference = inStored.ReadOr(offsetof(ImportOptions, mTimecodePreference), io.mTimecodePreference);
    io.mPreviewPixelFormat = inStored.ReadOr(offsetof(ImportOptions, mPreviewPixelFormat), io.mPreviewPixelFormat);
    // The name is taken only if its whole 128-byte field lies inside the block; otherwise the
    // starting name stays.
    io.mPresetName.Set(inStored.ReadOr(inLayout.mPresetName, io.mPresetName).Get());
    io.mUseCameraOrientation = inStored.ReadOr(inLayout.mOrientation, io.mUseCameraOrientation);
    io.mHDRMode = inStored.ReadOr(inLayout.mHDRMode, io.mHDRMode);
    io.mHDRBlend = inStored.ReadOr(inLayout.mHDRBlend, io.mHDRBlend);
    io.mOriginalWidth = inStored.ReadOr(inLayout.mOriginalWidth, io.mOriginalWidth);
    io.mOriginalHeight = inStored.ReadOr(inLayout.mOriginalHeight, io.mOriginalHeight);
}

/// Version 13 had no colour version. Settings that the user never touched move on to the second; a grade of the
/// user's own stays on the first, where it looks as it did.
void TakeVersion13Settings(const StoredBlock& inStored, std::span<const std::byte> inSettingsBytes,
                           const StoredLayout& inLayout, ImportOptions& ioOptions)
{
    ImageSettings& settings = ioOptions.mImageSettings;
    // Starting from a copy of the clip's settings means that fields missing from a short block
    // compare as equal below, and only bytes that were really stored can count as a change.
    ImageSettings stored = settings;
    // The stored bytes begin with mKelvin, at settings byte 4, so a full 116 of them reach up to
    // byte 120.
    TakeStoredSettings(inSettingsBytes, offsetof(ImageSettings, mKelvin), stored);

    const auto storedName = inStored.Read<decltype(ioOptions.mPresetName)>(inLayout.mPresetName);
    if (std::memcmp(&stored, &settings, sizeof settings) == 0 || (storedName && storedName->Get() == kPresetAsShot))
    {
        ioOptions.mPresetName.Set(kPresetAsShot);
        settings.mColorVersion = kColorVersion2;
    }
    else
    {
        settings = stored;
        settings.mColorVersion = kColorVersion1;
    }
    // mShadow begins at settings byte 120, just past what this version stores. Without these two
    // lines both fields would keep the clip's values.
    settings.mShadow = 0;
    settings.mFLEX = 0;
}

void ApplyVersionRules(const StoredBlock& inStored, const StoredLayout& inLayout, ImportOptions& ioOptions)
{
    const std::int32_t version = inLayout.mVersion;
    ImageSettings& settings = ioOptions.mImageSettings;

    // The 284 bytes of settings in these versions end right before mTEB, which would otherwise
    // keep the clip's value.
    if (version >= 15 && version <= 18)
        settings.mTEB = 0;

    // Version 17 had one blend only, so its tracks began one mode earlier.
    const std::int32_t storedMode = inStored.ReadOr(inLayout.mHDRMode, 0);
    // The mode is read from the block again with 0 as fallback, so that a starting mode, already
    // in current numbering, is not shifted. A stored 1 becomes 2, the first track; 0 stays a
    // blend. The largest integer is left alone because adding 1 would overflow.
    if (version == 17 && storedMode >= 1 && storedMode < std::numeric_limits<std::int32_t>::max())
        ioOptions.mHDRMode = storedMode + 1;

    if (version == 19 || version == 20)
    {
        // The 288 stored bytes do not reach mLutHandle at 336, so what is cleared here came from
        // the starting record.
        settings.mLutHandle = 0;
        settings.mLutEnabled = 0;
    }

    // Comes after the clearing above, so versions 19 and 20 never get here with a LUT. Layouts
    // without a path offset fall back to the path already in the record.
    if (settings.mLutEnabled && settings.mLutHandle > 1)
        ioOptions.mLutPath.SetPath(inStored.ReadOr(inLayout.mLutPath, ioOptions.mLutPath).GetPath());
}

} // namespace

bool IsCurrentRecord(std::span<const std::byte> inStored)
{
    // Both tests are needed: a version 23 block can have 1551 bytes too.
    return inStored.size() == sizeof(ImportOptions) &&
           StoredBlock(inStored).GetVersion() == ImportOptions::kCurrentVersion;
}

// Ask IsCurrentRecord first: a current block has no layout here, so it would come back as the
// clip's starting record with its stored settings ignored.
ImportOptions MigrateStoredRecord(const ClipPtr& inClip, std::span<const std::byte> inStored)
{
    ImportOptions newPrefs = MakeStartingRecord(inClip);
    const StoredBlock stored(inStored);
    const StoredLayout* layout = stored.FindLayout();
    if (!layout)
        return newPrefs;

    if (layout->mPresetName != kAbsent)
        TakeOuterFields(stored, *layout, newPrefs);

    const auto settingsBytes = stored.Slice(offsetof(ImportOptions, mImageSettings), layout->mSettingsSize);
    // Version 13 is compared with the clip's own settings, so nothing may write to them before
    // this. It may also replace the name that TakeOuterFields has just taken.
    if (layout->mVersion == 13)
        TakeVersion13Settings(stored, settingsBytes, *layout, newPrefs);
    else
        TakeStoredSettings(settingsBytes, 0, newPrefs.mImageSettings);

    ApplyVersionRules(stored, *layout, newPrefs);
    if (layout->mVersion >= 22 && layout->mOriginalWidth != kAbsent)
        VELA_ASSERT(newPrefs.mOriginalWidth > 0, "");
    return newPrefs;
}

void TerminateTexts(ImportOptions& ioOptions)
{
    // Terminated texts are not even rewritten, since each byte of the record counts in the hashes
    // made from it.
    if (!ioOptions.mPresetName.IsTerminated())
        ioOptions.mPresetName.Set(ioOptions.mPresetName.Get());
    if (!ioOptions.mLutPath.IsTerminated())
        ioOptions.mLutPath.SetPath("");
}

} // namespace Kestrel
