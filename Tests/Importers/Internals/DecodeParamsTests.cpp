/*
 * Checks the arithmetic that turns a request into an identifier, a decode mode and a buffer size.
 * The functions take plain values, so neither a clip nor a host is set up.
 */
#include "DecodeParams.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace Kestrel {
namespace {

using enum SdkDecodeMode;

TEST(RequestIdentifier, DependsOnEveryByteOfTheRequestAndOnNoOther)
{
    // 1599 bytes; those behind them must not affect the identifier.
    constexpr std::size_t kRequestBytes = 8 + 8 + 4 * 4 + 16 + 1551;
    static_assert(kRequestBytes < sizeof(DecodeParams), "the rest is padding");

    const RequestIdentifier ofZeros = MakeRequestIdentifier({});
    std::unordered_set<RequestIdentifier> identifiers;
    for (std::size_t byte = 0; byte < sizeof(DecodeParams); ++byte)
    {
        DecodeParams params;
        reinterpret_cast<unsigned char*>(&params)[byte] = 1;
        const RequestIdentifier identifier = MakeRequestIdentifier(params);
        EXPECT_EQ(identifier == ofZeros, byte >= kRequestBytes) << "byte " << byte;
        identifiers.insert(identifier);
    }
    // One identifier for each request byte, and one more that all the padding bytes share with the
    // untouched request.
    EXPECT_EQ(identifiers.size(), kRequestBytes + 1);
}

TEST(DecodeMode, GoesByTheQuotientForRawFramesAndByExactFractionsForDevelopedOnes)
{
    // For 2000 of 4096 the quotient is 2, so raw frames take a half mode, but 2000 is not exactly
    // half and developed ones decode in full. The half of an odd width is rounded down: 2047
    // matches 4095, 2048 does not.
    const struct
    {
        std::int32_t mFullWidth;
        std::int32_t mRequestedWidth;
        SdkDecodeMode mRaw;
        SdkDecodeMode mBytes;
        SdkDecodeMode mFloats;
    } cases[] = {
        {4096, 8192, HalfPremium, FullPremium, FullPremium}, {4096, 4096, FullPremium, FullPremium, FullPremium},
        {4096, 2048, HalfGood, HalfGood, HalfPremium},       {4096, 2000, HalfGood, FullPremium, FullPremium},
        {4096, 1365, HalfPremium, FullPremium, FullPremium}, {4096, 1024, QuarterGood, QuarterGood, QuarterGood},
        {4096, 512, EighthGood, EighthGood, EighthGood},     {4096, 256, SixteenthGood, SixteenthGood, SixteenthGood},
        {4096, 128, HalfPremium, FullPremium, FullPremium},  {4095, 2048, FullPremium, FullPremium, FullPremium},
        {4095, 2047, HalfGood, HalfGood, HalfPremium},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.mRequestedWidth << " of " << test.mFullWidth);
        EXPECT_EQ(CalculateDecodeMode(test.mFullWidth, test.mRequestedWidth), test.mRaw);
        EXPECT_EQ(GetDecodeModeForWidth(false, test.mFullWidth, test.mRequestedWidth), test.mBytes);
        EXPECT_EQ(GetDecodeModeForWidth(true, test.mFullWidth, test.mRequestedWidth), test.mFloats);
    }
}

TEST(DecodeBufferSize, PadsRowsTo16PixelsAndHasAll64Bits)
{
    // 16 * 10 * 4 bytes; below, a width of 17 is padded to 32, which gives 32 * 10 * 16.
    EXPECT_EQ(GetDecodeBufferSize(16, 10, GetBytesPerPixel(SdkPixelType{0x42523842})), 640u);
    EXPECT_EQ(GetDecodeBufferSize(17, 10, GetBytesPerPixel(SdkPixelType{0x42524642})), 5120u);
    // The width is padded to 2^32, which 32 bits would turn into 0; two rows of 4 bytes a pixel
    // make 2^35.
    EXPECT_EQ(GetDecodeBufferSize(UINT32_MAX, 2, GetBytesPerPixel(SdkPixelType{})), std::uint64_t{1} << 35);
}

} // namespace
} // namespace Kestrel
