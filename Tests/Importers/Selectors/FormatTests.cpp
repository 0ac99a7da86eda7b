/*
 * Tests what the module tells the host about file kinds, pixel formats, frame sizes and colour.
 * The simpler tests walk a list by index and check the answer beyond its end. Others put values
 * into a copy of a clip's options record and check that a reduced size or a colour descriptor
 * follows from it. Where a record has fields that must be left alone, it is filled beforehand and
 * compared whole.
 */
#include "SelectorTest.h"

#include <array>
#include <cstring>

namespace Testing {
namespace {

using Host::FrameSize;
using Host::IndexParam;
using enum CvPixelFormat;

class Formats : public SelectorTest
{
protected:
    // A single frame is enough, since the sizes depend on the dimensions alone.
    std::vector<FrameSize> ListSizesOf(std::uint32_t inWidth, std::uint32_t inHeight)
    {
        return OpenClip({.mWidth = inWidth, .mHeight = inHeight, .mFrames = 1}).ListFrameSizes();
    }

    /// Asks for less than 4096x2160.
    static imReducedSizeRec MakeReducedSizeRequest(const Host::Clip& inClip, const std::string& inOptions)
    {
        // The record keeps a bare pointer to the options, so the string passed in must outlive the
        // call that uses the record.
        return {inOptions.data(), BGRX8u, {}, 500, {}, 2, {}, 4096, 2160, {}, 0, inClip.GetInstance()};
    }

    /// What selector 73 or 86 writes into a record that it answers 0 for.
    void ExpectDescriptor(const Host::Clip& inClip, int inSelector, void* inParam1,
                          std::array<std::uint32_t, 7> inCodes)
    {
        std::string record(100, kUntouched);
        Poke<void*>(record, 0, inClip.GetInstance());
        // The copy is taken after the instance is in place, so the expected changes are just the 3
        // at byte 8 and the seven codes, 28 bytes from byte 48. The remaining filler must survive.
        std::string expected = record;
        Poke<std::uint32_t>(expected, 8, 3);
        PokeBytes(expected, 48, AsBytes(inCodes));

        EXPECT_EQ(mModule.Call(inSelector, inParam1, record.data()), 0);
        EXPECT_SAME_BYTES(record, expected);
    }
};

TEST_F(Formats, ThereAreTwoFileKinds)
{
    const struct
    {
        int mIndex;
        std::uint32_t mCode;
        const char* mName;
        const char* mExtension;
    } kKinds[] = {{0, 0x56525720, "Vireo VRW Raw File", "vrw"},
                  {1, 0x54455620, "Tamber T-RAW file", "tev"},
                  {2, 0, nullptr, nullptr},
                  {-1, 0, nullptr, nullptr}};

    for (const auto& kind : kKinds)
    {
        std::string record(800, kUntouched);
        std::string expected = record;
        // These three fields are written even for an index that has no file kind, where the answer
        // is 301.
        Poke<std::uint32_t>(expected, 4, 0xE008);
        Poke<std::uint32_t>(expected, 8, 0);
        Poke<std::uint32_t>(expected, 760, 0);
        if (kind.mName)
        {
            Poke<std::uint32_t>(expected, 0, kind.mCode);
            // The size passed is the length plus one, which leaves room for the terminator.
            PokeText(expected, 12, std::strlen(kind.mName) + 1, kind.mName);
            PokeText(expected, 300, 4, kind.mExtension);
        }

        // Only the low half of the parameter is the index.
        const std::intptr_t parameter = 0x1234'0000'0000 | static_cast<std::uint32_t>(kind.mIndex);
        // The cast to 32 bits keeps the sign of -1 out of the upper half, so that index arrives as
        // 0x1234FFFFFFFF and still has to be read as -1.
        EXPECT_EQ(mModule.Call(14, IndexParam(parameter), record.data()), kind.mName ? 0 : 301);
        EXPECT_SAME_BYTES(record, expected) << "index " << kind.mIndex;
    }
}

TEST_F(Formats, TheGPUFormatIsOfferedOnlyForAClipThatTheGPUDecodes)
{
    const Host::Clip& openedWithout = OpenClip();
    EXPECT_THAT(openedWithout.ListPixelFormats(), ElementsAre(BGRX32f, BGRX8u, RawCPU));

    TurnGPUOn();
    const Host::Clip& openedWith = OpenClip();
    EXPECT_THAT(openedWith.ListPixelFormats(), ElementsAre(BGRX32f, BGRX8u, RawGPU, RawCPU));
    // The choice is made when a clip is opened: turning the GPU on later does not add the format
    // to a clip that is already open.
    EXPECT_THAT(openedWithout.ListPixelFormats(), ElementsAre(BGRX32f, BGRX8u, RawCPU));

    imPixelFormatRec record = {openedWith.GetInstance(), Unusable};
    EXPECT_EQ(mModule.Call(27, IndexParam(-1), &record), 301);
}

TEST_F(Formats, TheLadderOfSizesStartsHigherForTwoFormats)
{
    using Sizes = std::vector<FrameSize>;
    // Sizes are halved with the fraction dropped, smallest first: 200x90 gives 100x45, 50x22,
    // 25x11 and 12x5. The usual ladder starts at a sixteenth; 3296x2700 starts at an eighth and
    // 4800x2700 at a quarter. The width alone does not decide, as 4800x64 has five steps again.
    EXPECT_EQ(ListSizesOf(200, 90), (Sizes{{12, 5}, {25, 11}, {50, 22}, {100, 45}, {200, 90}}));
    EXPECT_EQ(ListSizesOf(3296, 2700), (Sizes{{412, 337}, {824, 675}, {1648, 1350}, {3296, 2700}}));
    EXPECT_EQ(ListSizesOf(4800, 2700), (Sizes{{1200, 675}, {2400, 1350}, {4800, 2700}}));
    EXPECT_EQ(ListSizesOf(4800, 64).size(), 5u);

    // Adding one to UINT32_MAX gives 0 in 32 bits, so a step computed that way would look like the
    // first one.
    imFrameSizeRec record = {
        OpenClip({.mWidth = 3296, .mHeight = 2700, .mFrames = 1}).GetInstance(), {}, UINT32_MAX, 7, 7};
    EXPECT_EQ(mModule.Call(45, &record), 0) << "the index must not wrap round to the first step";
}

TEST_F(Formats, TheReducedSizeIsTheSmallestThatIsHighEnough)
{
    const Host::Clip& clip = OpenClip();
    std::string options = clip.GetOptions();
    // The clip itself is much smaller, so the sizes expected below can only come from the record
    // or the request.
    Poke<int>(options, Record::kOriginalWidth, 4096);
    Poke<int>(options, Record::kOriginalHeight, 2160);

    const struct
    {
        int mLevel;
        int mSmallestHeight;
        bool mHasOptions;
        FrameSize mExpected;
        std::uint32_t mAnsweredLevel;
    } kCases[] = {{2, 500, true, {1024, 540}, 3},  {3, 540, true, {1024, 540}, 3},   {2, 541, true, {2048, 1080}, 3},
                  {2, 0, true, {256, 135}, 3},     {2, 3000, true, {4096, 2160}, 3}, {2, 500, false, {4096, 2160}, 3},
                  {1, 500, true, {4096, 2160}, 0}, {4, 500, true, {4096, 2160}, 0}};

    for (const auto& request : kCases)
    {
        SCOPED_TRACE(&request - kCases);
        imReducedSizeRec record = MakeReducedSizeRequest(clip, options);
        record.mOptions = request.mHasOptions ? options.data() : nullptr;
        record.mRequestLevel = request.mLevel;
        record.mSmallestHeight = request.mSmallestHeight;
        EXPECT_EQ(Call(83, &record), 0);
        EXPECT_EQ((FrameSize{record.mWidth, record.mHeight}), request.mExpected);
        EXPECT_EQ(std::uint32_t{record.mAnsweredLevel}, request.mAnsweredLevel);
    }
}

TEST_F(Formats, AHostWithAGPUGetsNoRawSizeForAnHdrBlend)
{
    const Host::Clip& clip = OpenClip();
    const auto pick = [&](CvPixelFormat inFormat, int inTracks, int inMode) {
        std::string options = clip.GetOptions();
        Poke<int>(options, Record::kTrackCount, inTracks);
        Poke<int>(options, Record::kHDRMode, inMode);
        imReducedSizeRec record = MakeReducedSizeRequest(clip, options);
        record.mPixelFormat = inFormat;
        return Call(83, &record);
    };

    EXPECT_EQ(pick(RawGPU, 2, 1), 0);
    TurnGPUOn();
    // The clip was opened before the GPU was turned on, so the refusal depends on the host's
    // present state and not on how the clip was opened. It takes a raw format, two tracks and mode
    // 0 or 1 together; the calls below that answer 0 each lack one of these.
    EXPECT_EQ(pick(RawGPU, 2, 1), 5);
    EXPECT_EQ(pick(RawCPU, 2, 0), 5);
    EXPECT_EQ(pick(BGRX8u, 2, 0), 0);
    EXPECT_EQ(pick(RawCPU, 1, 0), 0);
    EXPECT_EQ(pick(RawCPU, 2, 2), 0);
    EXPECT_EQ(pick(RawCPU, 2, -1), 0);
}

TEST_F(Formats, ThereAreFourColourDescriptors)
{
    const Host::Clip& clip = OpenClip();
    ExpectDescriptor(clip, 73, IndexParam(0), {1060, 1060, 0, 32, 1, 1, 1});
    ExpectDescriptor(clip, 73, IndexParam(1), {1, 1, 0, 32, 1, 1, 1});
    ExpectDescriptor(clip, 73, IndexParam(2), {1060, 1, 0, 32, 1, 1, 1});
    ExpectDescriptor(clip, 73, IndexParam(3), {1, 1060, 0, 32, 1, 1, 1});

    imColorDescriptorRec record{};
    record.mInstance = clip.GetInstance();
    EXPECT_EQ(mModule.Call(73, IndexParam(4), &record), 19);
    EXPECT_EQ(mModule.Call(73, IndexParam(-1), &record), 19);
    // Selector 86 takes its colour from an options record, so a null one is refused with 5, while
    // an index outside 0 to 3 gets 19 from selector 73.
    EXPECT_EQ(mModule.Call(86, nullptr, &record), 5);
    EXPECT_EQ(std::uint32_t{record.mKind}, 0u);
}

TEST_F(Formats, TheColourDescriptorFollowsTheRecord)
{
    const Host::Clip& clip = OpenClip();
    const auto with = [&](int inColorSpace, int inGammaCurve) {
        std::string options = clip.GetOptions();
        Poke<int>(options, Record::kColorSpace, inColorSpace);
        Poke<int>(options, Record::kGammaCurve, inGammaCurve);
        return options;
    };
    // Colour space 15 makes the first code 1060 and gamma curve 18 the second; the other values
    // tried give 1. Gamma curve 15 also changes the last code from 1 to 2. The temporary string
    // lives until the whole call has returned, so its data pointer stays valid.
    ExpectDescriptor(clip, 86, with(15, 18).data(), {1060, 1060, 0, 32, 1, 1, 1});
    ExpectDescriptor(clip, 86, with(15, 15).data(), {1060, 1, 0, 32, 1, 1, 2});
    ExpectDescriptor(clip, 86, with(18, 18).data(), {1, 1060, 0, 32, 1, 1, 1});
}

} // namespace
} // namespace Testing
