/*
 * Checks what the importer makes of a settings record that an earlier version stored, or of one
 * that is damaged or cut short. A table describes each stored layout by its pieces. Store builds
 * an old record from mUser through these pieces, Migrate sends it through the clip, and Expect
 * builds the answer from mDefault, the same pieces and the version's own changes. SetUp has to
 * fill mDefault and mUser before the helpers can be used. A test that edits mUser changes both the
 * stored record and the expected one.
 */
#include "SelectorTest.h"

#include "VireoSDK/Clip.h"

#include <random>

namespace Testing {
namespace {

using namespace Record;

/// A run of bytes that a stored record has in common with the current one.
struct Piece
{
    std::size_t mStoredByte;
    std::size_t mRecordByte;
    std::size_t mSize;
};

// Version and size together pick a layout: version 22 comes in 519 and in 4615 bytes, each with
// its own pieces, and in 1551 bytes it gives nothing.
struct StoredLayout
{
    int mVersion;
    std::size_t mSize;
    std::vector<Piece> mPieces;
};

// The version takes bytes 0 to 3, so the preferences fill bytes 4 to 8 and the settings start at
// 9.
constexpr Piece kPreferences = {4, kTimecodePreference, 5};

constexpr Piece Settings(std::size_t inSize)
{
    return {9, kImageSettings, inSize};
}

constexpr Piece Name(std::size_t inByte)
{
    return {inByte, kPresetName, kPresetNameSize};
}

/// The orientation, the HDR mode and the blend, or as much of them as the size takes in.
constexpr Piece Decoding(std::size_t inByte, std::size_t inSize = 9)
{
    // Nine bytes are one for the orientation, four for the mode and four for the blend. Version 16
    // passes 5 and so ends before the blend.
    return {inByte, kUseCameraOrientation, inSize};
}

constexpr Piece OriginalSize(std::size_t inByte)
{
    return {inByte, kOriginalWidth, 8};
}

// The settings run from 9 to 368, the path from 369 to 4464 and the name from 4465 to 4592. Byte
// 4593 belongs to no piece, so Store leaves it at kUntouched.
const std::vector<Piece> kLongPieces = {kPreferences, Settings(360),  {369, kLutPath, kLutPathSize},
                                        Name(4465),   Decoding(4594), OriginalSize(4607)};

const StoredLayout kVersion13 = {13, 253, {kPreferences, {9, kKelvin, 116}, Name(125)}};
const StoredLayout kVersion17 = {17, 431, {kPreferences, Settings(284), Name(293), Decoding(422)}};
const StoredLayout kVersion20 = {20, 447, {kPreferences, Settings(288), Name(297), Decoding(426), OriginalSize(439)}};
const StoredLayout kShortVersion22 = {
    22, 519, {kPreferences, Settings(360), Name(369), Decoding(498), OriginalSize(511)}};
const StoredLayout kLongVersion23 = {23, 4615, kLongPieces};

// Expect applies its resets by version alone, so an entry from which nothing is taken needs a
// version without any, as 12 and 21 are.
const StoredLayout kLayouts[] = {
    kVersion13,
    {14, 265, {kPreferences, Settings(128), Name(137)}},
    {15, 422, {kPreferences, Settings(284), Name(293)}},
    {16, 427, {kPreferences, Settings(284), Name(293), Decoding(422, 5)}},
    kVersion17,
    {18, 435, {kPreferences, Settings(284), Name(293), Decoding(422)}},
    {19, 439, {kPreferences, Settings(288), Name(297), Decoding(426)}},
    kVersion20,
    kShortVersion22,
    {22, 4615, kLongPieces},
    kLongVersion23,
    {23, 1551, {Settings(360)}},
    {24, 1543, {Settings(360)}},
    // Nothing is taken from these.
    {12, 447, {}},
    {21, 447, {}},
    {22, 1551, {}},
    {23, 519, {}},
    {24, 1551, {}},
    {25, 1543, {}},
    {25, 1552, {}},
    {26, 1551, {}},
    {-1, 1551, {}},
};

/// The clip has two tracks, and a sidecar that sets whatever a migration resets.
class Migration : public SelectorTest
{
protected:
    void SetUp() override
    {
        SdkImageProcessingSettings settings;
        // Expect sets these to 0 for some versions. Defaults that were 0 already would hide
        // whether the reset took place.
        settings.mShadow = settings.mFLEX = 0.5f;
        settings.mTEB = settings.mLutEnabled = 1;
        settings.mLutHandle = VireoSDK::LoadLutFile(WriteFile(mFolder / "look.cube", ConstantLut(1, 0, 0)).c_str(), 0);
        ASSERT_EQ(VireoSDK::Clip(mPath.c_str()).WriteVmdSettings(settings), 0);
        // An empty record holds nothing, so the clip's defaults come back.
        mDefault = Migrate({});
        ASSERT_NE(Peek<std::uint64_t>(mDefault, kLutHandle), 0u);

        // The user's record differs from the default one in every field.
        mUser = mDefault;
        // The values run from 2 to 62: no byte is zero, floats made of them are finite, and the
        // LUT handle is above 1.
        for (std::size_t byte = kImageSettings; byte < kImageSettings + 360; ++byte)
            mUser[byte] = static_cast<char>(byte % 61 + 2);
        // The pattern also ran over the reserved bytes behind these two flags. A migrated record
        // has zeros in its reserved bytes and would not equal this one otherwise.
        for (const std::size_t reserved : {kTEB + 1, kLutEnabled + 1})
            PokeText(mUser, reserved, 3, "");
        Poke<int>(mUser, kTimecodePreference, 7);
        Poke<std::uint8_t>(mUser, kPreviewPixelFormat, 1);
        PokeText(mUser, kPresetName, kPresetNameSize, u"Früher");
        Poke<std::uint8_t>(mUser, kUseCameraOrientation, 0);
        Poke<int>(mUser, kHDRMode, 1);
        Poke<float>(mUser, kHDRBlend, -0.25f);
        Poke<int>(mUser, kOriginalWidth, 4096);
        Poke<int>(mUser, kOriginalHeight, 2160);
        PokeText(mUser, kLutPath, kLutPathSize, "/looks/old.cube");
    }

    std::string Migrate(std::string_view inStored)
    {
        mClip.LoadOptions(inStored);
        return mClip.GetOptions();
    }

    /// The user's record as that version stored it.
    std::string Store(const StoredLayout& inLayout) const
    {
        // Bytes outside the pieces keep the fill, so a migration that reads at a wrong offset
        // brings 0xAA into the record and fails the comparison.
        std::string stored(inLayout.mSize, kUntouched);
        Poke<int>(stored, 0, inLayout.mVersion);
        for (const Piece& piece : inLayout.mPieces)
            PokeBytes(stored, piece.mStoredByte, mUser.substr(piece.mRecordByte, piece.mSize));
        return stored;
    }

    /// The default record with those pieces of the user's, and with what the version changes besides.
    std::string Expect(int inVersion, const std::vector<Piece>& inPieces) const
    {
        std::string record = mDefault;
        for (const Piece& piece : inPieces)
            PokeBytes(record, piece.mRecordByte, mUser.substr(piece.mRecordByte, piece.mSize));

        // The changes have to follow the pieces. For version 17 the piece copies mode 1 and the
        // change makes it 2; in the other order the piece would put the 1 back.
        if (inVersion == 13)
        {
            Poke<int>(record, kColorVersion, 1);
            Poke<float>(record, kShadow, 0);
            Poke<float>(record, kFLEX, 0);
        }
        if (inVersion >= 15 && inVersion <= 18)
            Poke<std::uint8_t>(record, kTEB, 0);
        if (inVersion == 17 && Peek<int>(mUser, kHDRMode) >= 1)
            Poke<int>(record, kHDRMode, Peek<int>(mUser, kHDRMode) + 1);
        if (inVersion == 19 || inVersion == 20)
        {
            Poke<std::uint64_t>(record, kLutHandle, 0);
            Poke<std::uint8_t>(record, kLutEnabled, 0);
        }
        return record;
    }

    const std::string mPath = MakeClip(SmallHdrClip());
    // Opened before SetUp writes the sidecar, so it is the first Migrate that brings in the
    // sidecar's values.
    Host::Clip& mClip = OpenClip(mPath);
    std::string mDefault;
    std::string mUser;
};

TEST_F(Migration, EachVersionGivesWhatItHolds)
{
    for (const StoredLayout& layout : kLayouts)
        EXPECT_SAME_BYTES(Migrate(Store(layout)), Expect(layout.mVersion, layout.mPieces))
            << "version " << layout.mVersion << " of " << layout.mSize << " bytes";
    EXPECT_THAT(mLog.Problems(), IsEmpty());
}

TEST_F(Migration, ACurrentRecordIsKeptButForAnHdrModeThatTheClipLacks)
{
    // A current record loads even with this fault on, so keeping it takes no new block. The
    // version 20 record at the end needs one, hence the release before it.
    mFaults.Fail("host.block");
    EXPECT_SAME_BYTES(Migrate(mUser), mUser);

    const std::string oneTrack = MakeClip(SmallClip(), "single.vrw");
    std::string expected = mUser;
    Poke<int>(expected, kHDRMode, 2);
    EXPECT_SAME_BYTES(OpenClip(oneTrack, expected).GetOptions(), expected);
    // Mode 1 with a blend of -0.25 becomes mode 2 with 0, while the record that already had mode 2
    // kept its -0.25.
    Poke<float>(expected, kHDRBlend, 0);
    EXPECT_SAME_BYTES(OpenClip(oneTrack, mUser).GetOptions(), expected);

    mFaults.Release("host.block");
    EXPECT_EQ(Peek<int>(OpenClip(oneTrack, Store(kVersion20)).GetOptions(), kHDRMode), 2);
}

TEST_F(Migration, ADamagedRecordTakesTheClipsOwnValuesWhereItIsDamagedAndIsDevelopedWithThem)
{
    // Not a number for the kelvin, the tint and the CDL, infinity for the blend, and a mode that names no track.
    std::string damaged = mUser;
    // A float with all its bits set is not a number. Eight bytes make two of them, 44 make eleven.
    PokeBytes(damaged, kKelvin, std::string(8, '\xFF'));
    PokeBytes(damaged, kExposureAdjust, std::string(44, '\xFF'));
    Poke<std::uint32_t>(damaged, kHDRBlend, 0x7F800000);
    Poke<int>(damaged, kHDRMode, 1151042217);

    std::string expected = damaged;
    // The eight bytes from the mode on take in the blend behind it.
    for (const auto& [byte, size] : {std::pair{kKelvin, 8}, {kExposureAdjust, 44}, {kHDRMode, 8}})
        PokeBytes(expected, byte, mDefault.substr(byte, size));
    EXPECT_SAME_BYTES(Migrate(damaged), expected);
    EXPECT_TRUE(mClip.GetFrame(mClip.MakeRequest(0, CvPixelFormat::BGRX8u, 4)));

    Poke<int>(damaged, kVersion, 24); // A new block takes the damaged settings of an old one.
    EXPECT_SAME_BYTES(Migrate(damaged.substr(0, 1543)).substr(kKelvin, 8), mDefault.substr(kKelvin, 8));
}

TEST_F(Migration, Version13KeepsOnlySettingsThatTheUserHasChanged)
{
    // With unchanged settings the stored preset name is dropped too, so only the preferences are
    // expected. The colour version is then 2, where changed settings get 1.
    std::string expected = Expect(13, {kPreferences});
    Poke<int>(expected, kColorVersion, 2);

    std::string defaultSettings = Store(kVersion13);
    PokeBytes(defaultSettings, 9, mDefault.substr(kKelvin, 116));
    EXPECT_SAME_BYTES(Migrate(defaultSettings), expected);

    // The stored settings differ from the defaults here, but under this name they still count as
    // unchanged.
    PokeText(mUser, kPresetName, kPresetNameSize, u"As Shot");
    EXPECT_SAME_BYTES(Migrate(Store(kVersion13)), expected);
}

TEST_F(Migration, Version17KeepsTheSimpleBlend)
{
    Poke<int>(mUser, kHDRMode, 0);
    EXPECT_EQ(Peek<int>(Migrate(Store(kVersion17)), kHDRMode), 0);
    Poke<int>(mUser, kHDRMode, INT32_MAX);
    EXPECT_GT(Peek<int>(Migrate(Store(kVersion17)), kHDRMode), 0) << "raising the mode must not overflow";
}

TEST_F(Migration, ALongRecordGivesItsLutPathOnlyForALutThatWasInUse)
{
    // Each call sets both values anew. Only (1, 2) gives the stored path: (1, 1) fails on the
    // handle, (0, 2) on the flag.
    const auto migratePath = [&](std::uint8_t inEnabled, std::uint64_t inHandle) {
        Poke<std::uint8_t>(mUser, kLutEnabled, inEnabled);
        Poke<std::uint64_t>(mUser, kLutHandle, inHandle);
        return PeekText(Migrate(Store(kLongVersion23)), kLutPath);
    };
    EXPECT_EQ(migratePath(1, 2), "/looks/old.cube");
    EXPECT_EQ(migratePath(1, 1), PeekText(mDefault, kLutPath));
    EXPECT_EQ(migratePath(0, 2), PeekText(mDefault, kLutPath));
}

TEST_F(Migration, ANameWithoutATerminatorIsCutButAPathIsDropped)
{
    // 64 units fill the 128 bytes of the name, so the last one gives way to the terminator. A path
    // cut in this way could name another file.
    PokeText(mUser, kPresetName, kPresetNameSize, std::u16string(64, u'n').c_str());
    PokeBytes(mUser, kLutPath, std::string(kLutPathSize, 'p'));
    for (const std::string& record : {Migrate(Store(kLongVersion23)), Migrate(mUser)})
    {
        EXPECT_EQ(PeekText<char16_t>(record, kPresetName), std::u16string(63, u'n'));
        EXPECT_EQ(PeekText(record, kLutPath), "");
    }
}

TEST_F(Migration, AMissingWidthIsReportedAndKept)
{
    Poke<int>(mUser, kOriginalWidth, 0);
    for (const StoredLayout& layout : {kVersion20, kShortVersion22, kLongVersion23})
        EXPECT_SAME_BYTES(Migrate(Store(layout)), Expect(layout.mVersion, layout.mPieces));
    EXPECT_EQ(mLog.Count("\"newPrefs.mOriginalWidth > 0\""), 2);
}

TEST_F(Migration, AShortBlockGivesTheFieldsThatLieWhollyInside)
{
    const std::string stored = Store(kVersion20);
    // Three bytes do not hold a whole version, so the record counts as empty. Seven do, but end
    // inside the preferences, and version 20 still clears the LUT.
    EXPECT_SAME_BYTES(Migrate(stored.substr(0, 3)), mDefault);
    EXPECT_SAME_BYTES(Migrate(stored.substr(0, 7)), Expect(20, {}));
    // The name runs from byte 297 to 424 and needs 425 bytes. One is missing, so none of it is
    // taken.
    EXPECT_SAME_BYTES(Migrate(stored.substr(0, 424)), Expect(20, {kPreferences, Settings(288)}));
    // The mode ends at byte 430 and the blend at 434, so 434 bytes hold the first but not the
    // second.
    EXPECT_SAME_BYTES(Migrate(stored.substr(0, 434)),
                      Expect(20, {kPreferences, Settings(288), Name(297), Decoding(426, 5)}));
}

TEST_F(Migration, AnyBytesGiveAValidRecord)
{
    std::mt19937 random(1);
    const auto check = [&](int inVersion, std::size_t inSize) {
        // At least four bytes, so that the version fits. The cut to inSize comes later, and sizes
        // 1 to 3 carry only a part of the version.
        std::string stored(std::max<std::size_t>(inSize, 4), '\0');
        // The values run from 1 to 255. Without zeros, no text has a terminator and no reserved
        // byte is empty by chance.
        std::ranges::generate(stored, [&] { return static_cast<char>(random() % 255 + 1); });
        Poke<int>(stored, 0, inVersion);
        const std::string record = Migrate(stored.substr(0, inSize));

        SCOPED_TRACE(testing::Message() << "version " << inVersion << " of " << inSize << " bytes");
        ASSERT_EQ(record.size(), kSize);
        ASSERT_EQ(Peek<int>(record, kVersion), 25);
        ASSERT_EQ(Peek<int>(record, kTrackCount), 2);
        ASSERT_LT(PeekText<char16_t>(record, kPresetName).size(), 64u);
        ASSERT_EQ(record.back(), '\0');
        for (const std::size_t reserved : {294, 295, 296, 354, 355, 356, 369, 370, 371, 372, 374, 375, 376, 505})
            ASSERT_EQ(record[reserved], '\0') << "byte " << reserved;
    };

    for (const StoredLayout& layout : kLayouts)
    {
        check(layout.mVersion, layout.mSize);
        // An ASSERT in the lambda leaves only the lambda, so the loop has to look for a failure
        // itself.
        for (std::size_t size = 1; size < 450 && !HasFailure(); ++size)
            check(layout.mVersion, size);
    }
}

TEST_F(Migration, WithoutMemoryTheStoredBlockStays)
{
    // A version 20 record needs a new block. When there is none, the old one must still be whole.
    const std::string stored = Store(kVersion20);
    mFaults.Fail("host.block");
    EXPECT_EQ(ResultOf([&] { mClip.LoadOptions(stored); }), 4);
    EXPECT_SAME_BYTES(mClip.GetOptions(), stored);
}

} // namespace
} // namespace Testing
