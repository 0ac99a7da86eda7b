/*
 * Develops frames of a made-up scene and checks the pictures at known points. Develop decodes one
 * frame into a Picture of float pixels, and Picture looks up pixels by their place in the scene,
 * so the same points serve at each size. The tests then compare pictures with each other or with
 * values worked out by hand: controls, gamma curves, colour spaces, LUTs, HDR blends and the white
 * balance picker. Others cover broken input and developing on many threads at once.
 */
#include "SdkFixture.h"

#include "Support/Probes.h"
#include "velacore/Threads.h"

#include <cmath>
#include <latch>
#include <random>
#include <set>
#include <thread>

namespace VireoSDK {
namespace {

// Points are fractions of the width and height, measured from the left and from the top. The last
// three lie in the highlight bar, which gets brighter to the right.
constexpr ScenePoint kMidGrey = {0.015f, 0.5f};
constexpr ScenePoint kSky = {0.2f, 0.05f};
constexpr ScenePoint kRedPatch = {0.09f, 0.41f};
constexpr ScenePoint kSkinPatch = {0.09f, 0.55f};
constexpr ScenePoint kDark = {0.9f, 0.24f};
constexpr ScenePoint kAboveWhite = {0.18f, 0.815f};
constexpr ScenePoint kClipped = {0.73f, 0.815f};
constexpr ScenePoint kFarAboveClipping = {0.91f, 0.815f};
/// The top and the right side of the highlight bar, with grey above it and to its right.
constexpr float kHighlightsTop = 0.77f;
constexpr float kHighlightsBottom = 0.86f;
constexpr float kHighlightsRight = 0.96f;

struct Pixel
{
    // Gives the exact equality that whole pictures are compared with and the order that std::set
    // needs.
    auto operator<=>(const Pixel&) const = default;

    // The order of the fields is that of BGRAFloat, as the decoder writes straight into an array
    // of these.
    float mBlue, mGreen, mRed, mAlpha;
};

float Distance(Pixel inLeft, Pixel inRight)
{
    // Alpha is left out. A NaN in a channel fails the checks that ask for a distance below a
    // limit, as no comparison with NaN is true.
    return std::hypot(inLeft.mRed - inRight.mRed, inLeft.mGreen - inRight.mGreen, inLeft.mBlue - inRight.mBlue);
}

float Colorfulness(Pixel inPixel)
{
    // Measured from the grey with the same green, so 0 means neutral; red 0.6 with green and blue
    // 0.5 gives 0.1.
    return Distance(inPixel, {inPixel.mGreen, inPixel.mGreen, inPixel.mGreen, 1});
}

struct Picture
{
    Pixel At(ScenePoint inPoint) const
    {
        // Rows are stored from the bottom up, hence the flip. In a picture of 128 by 72, kMidGrey
        // falls on row 36 from the top and column 1, which is stored row 35 and index 4481. Both
        // coordinates must stay below 1, or the lookup leaves its row or the picture.
        const auto row = static_cast<std::size_t>(inPoint.mY * mHeight);
        return mPixels.at((mHeight - 1 - row) * mWidth + static_cast<std::size_t>(inPoint.mX * mWidth));
    }

    /// How much a quantity changes from each pixel to the next.
    float Roughness(float (*inQuantity)(Pixel)) const
    {
        // Pixels are taken in stored order, across the ends of the rows too. The result is a sum,
        // so it can be compared only between pictures of one size.
        float sum = 0;
        for (std::size_t index = 1; index < mPixels.size(); ++index)
            sum += std::pow(inQuantity(mPixels[index]) - inQuantity(mPixels[index - 1]), 2.f);
        return sum;
    }

    /// The greatest colourfulness in the pixels from `inFrom` to `inTo`, both included.
    float MostColorful(std::array<std::size_t, 2> inFrom, std::array<std::size_t, 2> inTo) const
    {
        // Each position is a column and then a row, and rows count from the top as in At.
        float most = 0;
        for (std::size_t row = inFrom[1]; row <= inTo[1]; ++row)
            for (std::size_t column = inFrom[0]; column <= inTo[0]; ++column)
                most = std::max(most, Colorfulness(mPixels.at((mHeight - 1 - row) * mWidth + column)));
        return most;
    }

    // These must stay ahead of mPixels, whose initializer multiplies them.
    std::size_t mWidth, mHeight;
    std::vector<Pixel> mPixels = std::vector<Pixel>(mWidth * mHeight);
};

class DevelopmentTest : public SdkFixture
{
protected:
    // Neither side divides by 4, so the reduced sizes have to be rounded down in the same way here
    // and in the SDK.
    void SetUp() override { Open({.mWidth = 515, .mHeight = 289, .mFrames = 2, .mTracks = 2}); }

    /// By default as the dialog's preview has it.
    Picture Develop(const Settings& inSettings, const SdkHdrProcessingSettings* inBlend = nullptr,
                    std::pair<SdkDecodeMode, std::size_t> inMode = {SdkDecodeMode::QuarterGood, 4},
                    std::uint64_t inFrame = 1) const
    {
        // Whole-number division gives 128 by 72 for a quarter of 515 by 289. The decoder refuses a
        // buffer of another size.
        Picture picture{mClip.GetWidth() / inMode.second, mClip.GetHeight() / inMode.second};
        const SdkDecodeJob job{.mMode = inMode.first,
                               .mPixelType = SdkPixelType::BGRAFloat,
                               .mBuffer = picture.mPixels.data(),
                               .mBufferSize = picture.mPixels.size() * sizeof(Pixel),
                               .mSettings = &inSettings,
                               .mHdrSettings = inBlend};
        EXPECT_EQ(mClip.DecodeVideoFrame(inFrame, job), kStatusOK);
        return picture;
    }
};

TEST_F(DevelopmentTest, ThePictureIsUprightNeutralAndTheSameAtEverySize)
{
    const Picture full = Develop({}, nullptr, kModes[0]);
    EXPECT_NEAR(full.At(kMidGrey).mGreen, 0.49, 0.01);
    EXPECT_LT(Colorfulness(full.At(kMidGrey)), 0.015);
    EXPECT_LT(Colorfulness(full.At(kClipped)), 0.002);
    EXPECT_GT(full.At(kSky).mBlue, full.At(kSky).mRed + 0.2);
    EXPECT_GT(full.At(kRedPatch).mRed, full.At(kRedPatch).mBlue + 0.4);

    // Averaging at a smaller size may shift a patch slightly, so the points lie inside even
    // patches and the limit leaves some room.
    for (const auto& mode : kModes)
    {
        const Picture picture = Develop({}, nullptr, mode);
        for (const ScenePoint point : {kRedPatch, kSkinPatch, GetNeutralPatchCenter()})
            EXPECT_LT(Distance(picture.At(point), full.At(point)), 0.025) << mode.second;
    }
}

TEST_F(DevelopmentTest, ClippedEdgesAreNoMoreColorfulThanWhatTheySeparate)
{
    const Settings recovering = {.mColorVersion = 2, .mHRX = 1};
    for (const Settings& settings : {Settings{}, recovering})
    {
        for (const auto& mode : {kModes[0], kModes[3]})
        {
            SCOPED_TRACE(testing::Message() << "1/" << mode.second << ", colour version " << settings.mColorVersion);
            const Picture picture = Develop(settings, nullptr, mode);
            const auto column = [&](float inX) { return static_cast<std::size_t>(inX * picture.mWidth); };
            const auto row = [&](float inY) { return static_cast<std::size_t>(inY * picture.mHeight); };
            // The pixels on either side of each edge, and those a little away from them.
            const std::size_t top = row(kHighlightsTop), bottom = row(kHighlightsBottom);
            const std::size_t left = column(kClipped.mX), right = column(kHighlightsRight);
            // Both areas keep two pixels away from the edges, so they show the colour of the bar
            // and of the grey without the transition between them.
            const float bar = picture.MostColorful({left, top + 2}, {right - 2, bottom - 2});
            const float grey = picture.MostColorful({right + 2, top + 2}, {picture.mWidth - 1, bottom - 2});
            // The strip takes in one pixel on each side of the edge. It may be as colourful as the
            // stronger of the two areas but no more, which is how a coloured fringe from clipped
            // channels would show.
            EXPECT_LE(picture.MostColorful({left, top - 1}, {right + 1, top + 1}), std::max(bar, grey));
            EXPECT_LE(picture.MostColorful({right - 1, top - 1}, {right + 1, bottom + 1}), std::max(bar, grey));
        }
    }
}

TEST_F(DevelopmentTest, NeitherBandsNorEdgesShow)
{
    // The background runs down both sides, through several bands. Sharpening makes a seam stand out.
    const Picture picture = Develop({.mColorVersion = 2, .mOLPFCompensation = 2}, nullptr, kModes[0]);
    // A step of 0.002 is about 0.58 of a row at 289 rows, so no row in this range is passed over.
    for (float y = 0.32f; y < 0.87f; y += 0.002f)
    {
        // The first and the last column: 0.9999 * 515 is cut to 514, while 1 would be out of
        // range.
        for (const float x : {0.f, 0.9999f})
            ASSERT_LT(Distance(picture.At({x, y}), {0.49f, 0.49f, 0.49f, 1}), 0.04) << x << ' ' << y;
    }
}

TEST_F(DevelopmentTest, BytesAgreeWithFloats)
{
    const Settings settings;
    const Picture floats = Develop(settings, nullptr, kModes[0]);
    std::vector<std::uint8_t> bytes(floats.mPixels.size() * 4);
    // Mode and pixel type are left at their defaults, which have to mean full size and four bytes
    // a pixel to match the floats.
    SdkDecodeJob job{.mBuffer = bytes.data(), .mBufferSize = bytes.size(), .mSettings = &settings};
    ASSERT_EQ(mClip.DecodeVideoFrame(1, job), kStatusOK);
    // Rounding to the nearest byte is off by at most 0.5, and the rest allows for float error:
    // 0.49 is 124.95 and becomes 125. The cast turns a pixel into its four channels in stored
    // order.
    for (std::size_t index = 0; index < bytes.size(); ++index)
        ASSERT_NEAR(bytes[index], 255 * (std::bit_cast<std::array<float, 4>>(floats.mPixels[index / 4]))[index % 4],
                    0.501);

    // Frames run from 0 to 1, so 2 is the first beyond the end. The next call gives track 2 and
    // frame 0, which is just as far out.
    EXPECT_EQ(mClip.DecodeVideoFrame(2, job), kStatusOutOfRange);
    EXPECT_EQ(mClip.DecodeVideoFrame(2, 0, job), kStatusOutOfRange);
    job.mMode = SdkDecodeMode::HalfGood;
    EXPECT_EQ(mClip.DecodeVideoFrame(0, job), kStatusWrongBufferSize);
    // The zero value is no decode mode, and that is told apart from a buffer of the wrong size.
    job.mMode = {};
    EXPECT_EQ(mClip.DecodeVideoFrame(0, job), kStatusInvalidArgument);
}

TEST_F(DevelopmentTest, NoTwoFramesAreAlikeAtAnySize)
{
    Open({.mWidth = 79, .mHeight = 64, .mFrames = 50});
    for (const auto& mode : kModes)
    {
        std::set<std::vector<std::uint8_t>> frames;
        for (std::uint64_t frame = 0; frame < 50; ++frame)
        {
            // Each side is divided first and rounded down: for a divisor of 4 this is 19 * 16 * 4
            // = 1216 bytes.
            std::vector<std::uint8_t> bytes(79 / mode.second * (64 / mode.second) * 4);
            mClip.DecodeVideoFrame(frame, {.mMode = mode.first, .mBuffer = bytes.data(), .mBufferSize = bytes.size()});
            // Equal frames fall together in the set. Decodes that failed and left the zeros alone
            // would do so too, which is why the status needs no check of its own.
            frames.insert(bytes);
        }
        EXPECT_EQ(frames.size(), 50u) << mode.second;
    }
}

TEST_F(DevelopmentTest, EachControlDoesWhatItsNameSaysInItsPipelinesAndNothingInTheOthers)
{
    using Measure = float (*)(const Picture&);
    // Each measure is turned so that the control it is paired with makes it rise; that is why soft
    // and calm are negated. With the logarithm, a rise of 0.01 means about one percent, whatever
    // the size of the sum.
    const Measure grey = [](const Picture& in) { return in.At(kMidGrey).mGreen; };
    const Measure red = [](const Picture& in) { return in.At(kMidGrey).mRed - in.At(kMidGrey).mGreen; };
    const Measure blue = [](const Picture& in) { return in.At(kMidGrey).mBlue - in.At(kMidGrey).mGreen; };
    const Measure green = [](const Picture& in) { return in.At(kMidGrey).mGreen - in.At(kMidGrey).mRed; };
    const Measure shadows = [](const Picture& in) { return in.At(kDark).mGreen; };
    const Measure contrast = [](const Picture& in) { return in.At(kSkinPatch).mRed - in.At(kDark).mRed; };
    const Measure color = [](const Picture& in) { return Colorfulness(in.At(kRedPatch)); };
    const Measure headroom = [](const Picture& in) { return 1 - in.At(kAboveWhite).mGreen; };
    const Measure sharp = [](const Picture& in) { return std::log(in.Roughness([](Pixel p) { return p.mGreen; })); };
    const Measure soft = [](const Picture& in) { return -std::log(in.Roughness([](Pixel p) { return p.mGreen; })); };
    const Measure calm = [](const Picture& in) {
        return -std::log(in.Roughness([](Pixel p) { return p.mRed - p.mBlue; }));
    };

    // Five points as pairs of x and y. The ends stay in place and the middle is lifted, from 0.5
    // to 0.7 for one.
    constexpr SdkCurve kRaised = {0, 0, 0.25f, 0.4f, 0.5f, 0.7f, 0.75f, 0.9f, 1, 1};
    // The digits name the colour versions in which the control must act. In a version that is not
    // listed, the picture must stay the same to the last bit. The entry without digits sets a CDL
    // slope and a LUT but neither of their switches, so it may change nothing anywhere.
    const struct
    {
        std::string_view mColorVersions;
        Measure mRises;
        Settings mSettings;
    } controls[] = {
        {"123", red, {.mKelvin = 7000}},
        {"123", green, {.mTint = -30}},
        {"123", grey, {.mISO = 1000}},
        {"123", contrast, {.mContrast = 0.3f}},
        {"123", grey, {.mLumaCurve = kRaised}},
        {"123", red, {.mRedCurve = kRaised}},
        {"123", green, {.mGreenCurve = kRaised}},
        {"123", blue, {.mBlueCurve = kRaised}},
        {"123", soft, {.mDebayerDetail = 1}},
        {"123", calm, {.mTEB = 1}},
        {"12", grey, {.mExposure = 0.5f}},
        {"12", red, {.mGainRed = 1.3f}},
        {"12", green, {.mGainGreen = 1.3f}},
        {"12", blue, {.mGainBlue = 1.3f}},
        {"12", color, {.mSaturation = 1.2f}},
        {"12", grey, {.mBrightness = 2}},
        {"12", headroom, {.mHRX = 1}},
        {"12", sharp, {.mOLPFCompensation = 1}},
        {"12", calm, {.mChromaDenoise = 1}},
        {"12", red, {.mLGGLiftRed = 0.1f}},
        {"12", red, {.mLGGGammaRed = 1.2f}},
        {"12", red, {.mLGGGainRed = 1.2f}},
        {"12", green, {.mLGGLiftGreen = 0.1f}},
        {"12", green, {.mLGGGammaGreen = 1.2f}},
        {"12", green, {.mLGGGainGreen = 1.2f}},
        {"12", blue, {.mLGGLiftBlue = 0.1f}},
        {"12", blue, {.mLGGGammaBlue = 1.2f}},
        {"12", blue, {.mLGGGainBlue = 1.2f}},
        {"2", shadows, {.mShadow = 1}},
        {"2", grey, {.mFLEX = 0.5f}},
        {"3", grey, {.mExposureAdjust = 0.5f}},
        {"3", contrast, {.mOutputToneMap = 2}},
        {"3", headroom, {.mHighlightRollOff = 4}},
        {"3", headroom, {.mImagePipeline = 0}},
        {"3", color, {.mCDLSaturation = 1.2f, .mCDLEnabled = 1}},
        {"3", red, {.mLutHandle = MakeLut("red.cube"), .mLutEnabled = 1}},
        {"", grey, {.mCDLSlopeRed = 2, .mLutHandle = MakeLut("red.cube")}},
    };
    for (const int version : {1, 2, 3})
    {
        // Each version has a plain picture of its own, as the pipelines need not agree on the
        // defaults.
        const Picture plain = Develop({.mColorVersion = version});
        for (const auto& control : controls)
        {
            SCOPED_TRACE(testing::Message() << "control " << &control - controls << ", colour version " << version);
            Settings settings = control.mSettings;
            settings.mColorVersion = version;
            const Picture changed = Develop(settings);
            // Adding the version to '0' gives its digit, so version 2 looks for the character 2.
            if (control.mColorVersions.find('0' + version) == std::string_view::npos)
                EXPECT_TRUE(changed.mPixels == plain.mPixels);
            else
                EXPECT_GT(control.mRises(changed), control.mRises(plain) + 0.01);
        }
    }
}

TEST_F(DevelopmentTest, GammaCurvesAndColorSpacesAreTheirOwnAndKeepGreyGrey)
{
    // Code 0 leaves mid-grey at 0.18, the linear value; the other codes lift it to what their
    // curve makes of it.
    for (const auto& [code, midGrey] : std::map<int, float>{
             {0, 0.18f}, {1, 0.409f}, {4, 0.457f}, {8, 0.461f}, {14, 0.348f}, {15, 0.489f}, {16, 0.333f}, {18, 0.333f}})
        EXPECT_NEAR(Develop({.mColorVersion = 2, .mGammaCurve = code}).At(kMidGrey).mGreen, midGrey, 0.003) << code;

    // One set serves both loops, so a colour space may not look like a gamma curve either. Codes
    // 16 and 18 give the same mid-grey above, which is why the red patch is compared here.
    std::set<Pixel> looks;
    for (const int code : {0, 1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 14, 15, 16, 18})
        EXPECT_TRUE(looks.insert(Develop({.mColorVersion = 2, .mGammaCurve = code}).At(kRedPatch)).second) << code;
    for (const int code : {0, 2, 3, 5, 6, 8, 9, 11, 12, 13, 15, 16, 17})
    {
        const Picture picture = Develop({.mColorVersion = 2, .mColorSpace = code});
        EXPECT_TRUE(looks.insert(picture.At(kRedPatch)).second) << code;
        EXPECT_LT(Colorfulness(picture.At(kMidGrey)), 0.01) << code;
    }

    // The patch is (0.55, 0.03, 0.03) in Rec.709; this is what ITU-R BT.2087 makes of that.
    const Pixel wide = Develop({.mColorVersion = 2, .mGammaCurve = 0, .mColorSpace = 13}).At(kRedPatch);
    // The channels stand in the order blue, green, red. Red, for one, is 0.6274 * 0.55 + 0.3293 *
    // 0.03 + 0.0433 * 0.03 = 0.3562.
    EXPECT_LT(Distance(wide, {0.0385f, 0.0659f, 0.3562f, 1}), 0.004);
}

TEST_F(DevelopmentTest, ACurveIsTheEditorsSpline)
{
    // With lift and gain both at x, the curve is given x.
    const SdkCurve curve = {0.2f, 0.1f, 0.3f, 0.6f, 0.5f, 0.3f, 0.8f, 0.9f, 0.9f, 0.7f};
    // A Bezier curve at its middle is (b0 + 3 * b1 + 3 * b2 + b3) / 8, and the factors of 3 cancel
    // the thirds in the inner points. The x axis gives about 0.252 and the y axis about 0.333.
    const auto firstSegment = [&](int inAxis) { // The middle of its Bezier form.
        const float p0 = curve[inAxis], p1 = curve[2 + inAxis], p2 = curve[4 + inAxis];
        return (p0 + (2 * p0 + p1) + (p0 + 2 * p1) + (p0 + 4 * p1 + p2) / 6) / 8;
    };
    // The first and the last point lie outside the curve's x range of 0.2 to 0.9, where the end
    // values 0.1 and 0.7 are held. The third is the join at the middle point: (0.3 + 4 * 0.5 +
    // 0.8) / 6 = 3.1 / 6 in x, and (0.6 + 4 * 0.3 + 0.9) / 6 = 2.7 / 6 in y.
    const ScenePoint points[] = {{0.1f, 0.1f}, {firstSegment(0), firstSegment(1)}, {3.1f / 6, 2.7f / 6}, {0.95f, 0.7f}};
    for (const ScenePoint point : points)
    {
        const Settings settings{
            .mColorVersion = 2, .mRedCurve = curve, .mLGGLiftRed = point.mX, .mLGGGainRed = point.mX};
        EXPECT_NEAR(Develop(settings).At(kMidGrey).mRed, point.mY, 0.001) << point.mX;
    }
}

TEST_F(DevelopmentTest, TheCdlAndTheLutAreExact)
{
    const Picture plain = Develop({});
    const Pixel before = plain.At(kSkinPatch);
    // Each channel goes through slope, offset and power in that order, and saturation comes after
    // all three.
    const float red = std::pow(before.mRed * 0.9f + 0.1f, 1.5f);
    const float green = std::pow(before.mGreen * 1.1f - 0.2f, 0.8f);
    const float blue = std::pow(before.mBlue * 0.5f + 0.3f, 2.f);
    // A saturation of 0.5 puts a channel halfway between itself and the luma, which is built from
    // the graded channels with the Rec.709 weights.
    const auto halved = [&](float inValue) { return (inValue + 0.2126f * red + 0.7152f * green + 0.0722f * blue) / 2; };
    const Settings cdl{.mCDLSaturation = 0.5f,
                       .mCDLSlopeRed = 0.9f,
                       .mCDLOffsetRed = 0.1f,
                       .mCDLPowerRed = 1.5f,
                       .mCDLSlopeGreen = 1.1f,
                       .mCDLOffsetGreen = -0.2f,
                       .mCDLPowerGreen = 0.8f,
                       .mCDLSlopeBlue = 0.5f,
                       .mCDLOffsetBlue = 0.3f,
                       .mCDLPowerBlue = 2,
                       .mCDLEnabled = 1};
    EXPECT_LT(Distance(Develop(cdl).At(kSkinPatch), {halved(blue), halved(green), halved(red), 1}), 0.001);

    // Red from green, green from the inverse of blue, blue from the least of the three, which only tetrahedra get
    // right.
    std::ostringstream cube("LUT_3D_SIZE 5\n", std::ios::ate);
    // Red is node % 5, green node / 5 % 5 and blue node / 25. Node 38 stands for red 0.75, green
    // 0.5 and blue 0.25 and gets the row 0.5 0.75 0.25. The stream was opened at its end, as the
    // first row would otherwise overwrite the size line.
    for (int node = 0; node < 125; ++node)
        cube << node / 5 % 5 / 4.0 << ' ' << 1 - node / 25 / 4.0 << ' '
             << std::min({node % 5, node / 5 % 5, node / 25}) / 4.0 << '\n';
    const Picture mixed = Develop({.mLutHandle = MakeLut("look.cube", cube.str()), .mLutEnabled = 1});
    const Picture inverse =
        Develop({.mLutHandle = MakeLut("look.cube", "LUT_1D_SIZE 2\n1 1 1\n0 0 0\n"), .mLutEnabled = 1});
    for (std::size_t index = 0; index < plain.mPixels.size(); ++index)
    {
        // The expected pixel is written blue first: the least of the three, then one minus blue,
        // then green. Comparing the whole picture reaches many more colours than the patches
        // would.
        const Pixel in = plain.mPixels[index];
        ASSERT_LT(
            Distance(mixed.mPixels[index], {std::min({in.mRed, in.mGreen, in.mBlue}), 1 - in.mBlue, in.mGreen, 1}),
            1e-4);
        ASSERT_NEAR(inverse.mPixels[index].mRed, 1 - in.mRed, 1e-4);
    }
}

/// The corners of the unit cube, red running fastest.
constexpr std::string_view kIdentityRows = "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

TEST_F(DevelopmentTest, EachFormOfTableThatACubeMayHoldGivesItsPicture)
{
    const std::string identity(kIdentityRows);
    const auto same = [](float inValue) { return inValue; };
    const auto inverse = [](float inValue) { return 1 - inValue; };
    const auto half = [](float inValue) { return inValue / 2; };
    // The first text mixes line ends, indents, a tab and lower-case keywords. Where both sizes are
    // given, the 1D rows come first, and inverting before an identity cube leaves the inverse.
    // With a domain of 0 to 2, an input of 0.6 falls at 0.3 of the table, hence half.
    const struct
    {
        std::string mText;
        float (*mExpected)(float);
    } cases[] = {
        {"# by hand\r\ntitle \"look\"\r\n\r\n  lut_3d_size\t2\r\n# the table\r\n" + identity, same},
        {"LUT_1D_SIZE 2\n+1 1 1\n0 0 0.0\n", inverse},
        {"LUT_1D_SIZE 2\nLUT_3D_SIZE 2\n1 1 1\n0 0 0\n" + identity, inverse},
        {"LUT_3D_SIZE 2\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 2 2 2\n" + identity, half},
        {"LUT_1D_SIZE 2\nLUT_1D_INPUT_RANGE 0 2\n0 0 0\n1 1 1\n", half},
        {"Lut_3d_Size 2\nLUT_3D_INPUT_RANGE 0 2\n" + identity, half},
    };
    const Picture plain = Develop({});
    for (std::size_t file = 0; file < std::size(cases); ++file)
    {
        const auto& [text, expected] = cases[file];
        SCOPED_TRACE(text);
        const Testing::FaultSites faults;
        // Each text gets its own file name, so no table can stand in for another.
        const SdkLutHandle lut = MakeLut("look" + std::to_string(file) + ".cube", text);
        ASSERT_NE(lut, 0u);
        // The colour library makes what it applies for one thread at a time, so a CDL would wait for the tables.
        EXPECT_EQ(faults.Calls("sdk.color-library"), 0);
        const Picture graded = Develop({.mLutHandle = lut, .mLutEnabled = 1});
        for (std::size_t index = 0; index < plain.mPixels.size(); ++index)
        {
            const Pixel in = plain.mPixels[index];
            ASSERT_LT(Distance(graded.mPixels[index], {expected(in.mBlue), expected(in.mGreen), expected(in.mRed), 1}),
                      1e-4)
                << index;
        }
    }
}

TEST_F(DevelopmentTest, ACubeWhoseDomainIsBrokenIsNoLutAndTheFrameDevelopsWithoutOne)
{
    // The rows are those of a sound table, so the domain line alone is the reason for refusal.
    // DOMAIN_MIN 0 0 1 is refused without a maximum, because the default of 1 leaves the blue axis
    // empty.
    const std::string domains[] = {
        "DOMAIN_MIN nan 0 0\n",
        "DOMAIN_MAX 1 inf 1\n",
        "DOMAIN_MIN 0.5 0 0\nDOMAIN_MAX 0.5 1 1\n",
        "DOMAIN_MIN 0 0 1\n",
        "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 -1 1\n",
        "LUT_3D_INPUT_RANGE 1 1\n",
        "LUT_3D_INPUT_RANGE 0 nan\n",
    };
    const Picture plain = Develop({});
    for (const std::string& domain : domains)
    {
        SCOPED_TRACE(domain);
        const SdkLutHandle lut = MakeLut("broken.cube", "LUT_3D_SIZE 2\n" + domain + std::string(kIdentityRows));
        EXPECT_EQ(lut, 0u);
        // The LUT is switched on with a handle of 0, and that must count as no LUT and not fail
        // the decode.
        EXPECT_TRUE(Develop({.mLutHandle = lut, .mLutEnabled = 1}).mPixels == plain.mPixels);
    }
}

TEST_F(DevelopmentTest, BlendsRecoverHighlightsAndOnlyTheSimpleOneLeavesAGhost)
{
    const Picture plain = Develop({});
    // Both points are beyond what one exposure can hold, so they come out exactly alike. The blend
    // must tell them apart again.
    EXPECT_EQ(plain.At(kClipped), plain.At(kFarAboveClipping));

    constexpr ScenePoint kAheadOfTheMarker = {0.088f, 0.24f};
    for (const SdkHdrBlendKind kind : {SdkHdrBlendKind::Simple, SdkHdrBlendKind::SmoothMotion})
    {
        // A bias of 0.5 has to make the recovered highlights darker than the default bias does.
        const SdkHdrProcessingSettings even{.mBlendKind = kind}, dark{.mBlendKind = kind, .mBias = 0.5f};
        const Picture blend = Develop({}, &even);
        EXPECT_GT(blend.At(kFarAboveClipping).mGreen, blend.At(kClipped).mGreen + 0.01);
        EXPECT_LT(Distance(blend.At(kMidGrey), plain.At(kMidGrey)), 0.01);
        EXPECT_LT(Develop({}, &dark).At(kClipped).mGreen, blend.At(kClipped).mGreen - 0.005);
        // Both sides are true or false: the simple blend must differ from the plain picture here
        // by more than 0.05, and the one for smooth motion must not.
        EXPECT_EQ(Distance(blend.At(kAheadOfTheMarker), plain.At(kAheadOfTheMarker)) > 0.05,
                  kind == SdkHdrBlendKind::Simple);
    }
}

TEST_F(DevelopmentTest, ThePickerTurnsThePatchNeutral)
{
    const ScenePoint patch = GetNeutralPatchCenter();
    for (const char* kelvin : {"5600", "3200"})
    {
        OpenSmall({{"white_balance_kelvin", kelvin}});
        Settings settings = Defaults();
        EXPECT_GT(Colorfulness(Develop(settings).At(patch)), 0.1);
        // The call writes the new white balance into the settings it is given, and the next
        // Develop uses them. The check before it makes sure that the patch was coloured to begin
        // with.
        ASSERT_EQ(mClip.GetWhiteBalanceAtPoint(settings, 0, patch.mX, patch.mY), kStatusOK);
        EXPECT_LT(Colorfulness(Develop(settings).At(patch)), 0.008);
    }
    Settings settings;
    // The far corner at exactly 1 still counts as inside the picture. NaN does not, and neither
    // does a clipped point, where the true colour can no longer be measured.
    EXPECT_EQ(mClip.GetWhiteBalanceAtPoint(settings, 0, 1, 1), kStatusOK);
    EXPECT_EQ(mClip.GetWhiteBalanceAtPoint(settings, 0, NAN, 0), kStatusOutOfRange);
    Open({.mWidth = 256, .mHeight = 256, .mFrames = 1});
    EXPECT_EQ(mClip.GetWhiteBalanceAtPoint(settings, 0, kClipped.mX, kClipped.mY), kStatusOutOfRange);
}

TEST_F(DevelopmentTest, AnyBytesAsSettingsGiveAPicture)
{
    // A fixed seed gives the same bytes in each run, so a failing round can be repeated.
    std::mt19937 random(1);
    for (int round = 0; round < 100; ++round)
    {
        std::array<std::uint32_t, 100> words{};
        // Round 0 has all bits clear and round 1 all bits set, which makes its floats NaN; the
        // later rounds are random.
        std::generate(words.begin(), words.end(), [&] { return round == 0 ? 0 : round == 1 ? ~0u : random(); });
        auto settings = std::bit_cast<Settings>(words);
        // Set by hand, since random words would hardly ever hit a valid code. The version takes 0
        // as well, which is none of the three pipelines.
        settings.mColorVersion = round % 4;
        settings.mGammaCurve = round % 19;
        const SdkHdrProcessingSettings blend{.mBlendKind = SdkHdrBlendKind{words[0]}, .mBias = settings.mTint};
        // The corners of the unit cube are 0.8660 from its centre, so 0.867 lets a channel leave
        // the range 0 to 1 by no more than a trace, and NaN fails. The loop may use the temporary
        // picture, as binding to its member keeps it alive.
        for (const Pixel pixel : Develop(settings, &blend, kModes[5]).mPixels)
            ASSERT_LT(Distance(pixel, {0.5f, 0.5f, 0.5f, 1}), 0.867) << round;
    }
}

TEST_F(DevelopmentTest, AllOfTheHostsWorkersMayDevelopAtOnce)
{
    const Settings settings{.mTEB = 1, .mCDLSlopeRed = 0.9f, .mCDLEnabled = 1};
    // Sized before the tasks start, because they hold references to the elements.
    std::vector<std::vector<Pixel>> pictures(velacore::threads::CountUsableCores());
    std::latch allBusy(std::ssize(pictures));
    for (std::vector<Pixel>& picture : pictures)
    {
        velacore::threads::GetCPUBoundExecutor()->Post([&] {
            // No task goes on until all have arrived, so the executor needs a thread for each of
            // them. Every one of these is then busy, and Develop must finish without waiting for a
            // free worker.
            allBusy.arrive_and_wait();
            picture = Develop(settings, nullptr, kModes[0]).mPixels;
        });
    }
    // The tasks refer to local variables, so this wait must come before the pictures are read and
    // before the test ends.
    velacore::threads::WaitUntilIdle();
    const Picture alone = Develop(settings, nullptr, kModes[0]);
    EXPECT_EQ(std::count(pictures.begin(), pictures.end(), alone.mPixels), std::ssize(pictures));
}

} // namespace
} // namespace VireoSDK
