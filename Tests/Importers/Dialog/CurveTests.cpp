/*
 * Tests the tone curves of the dialog: five points each, edited by slider, by number or by
 * dragging in a square editor. A test stores a record, acts on the open dialog, and compares the
 * bytes that come back or the pixels on the screen. The editor's 128 pixels span 0 to 1 on both
 * axes with y pointing up, so pixel (80, 48) stands for x 0.625 and y 0.625. The curves are arrays
 * of ten floats, x and y in turn, and lie 40 bytes apart in the record.
 */
#include "DialogTest.h"

namespace Testing {
namespace {

using namespace Record;
using Curves = DialogTest;
using Curve = std::array<float, 10>;

constexpr char kEditor[] = "kCurveEditorSubViewID"; // 128 x 128.
constexpr Curve kIdentity = {0, 0, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1, 1};

Change CurveAt(std::size_t inByte, const Curve& inCurve)
{
    // All 40 bytes of the curve as a single change.
    return {inByte, std::string(AsBytes(inCurve))};
}

void Drag(const UIWindow& inWindow, PointT<double> inFrom, PointT<double> inTo)
{
    inWindow[kEditor].PressAt(inFrom);
    inWindow[kEditor].MoveTo(inTo);
    inWindow[kEditor].ReleaseAt(inTo);
}

TEST_F(Curves, AnXPushesThePointsThatItPasses)
{
    using Xs = std::array<float, 5>;
    // Pushed points line up 0.0001 apart next to the edited one: with the midtones at 0.2, the
    // darks go from 0.25 to 0.1999. The edited x is first cut to its own range, so 0.999 for the
    // shadows becomes 0.996, and 0 for the highlights becomes 0.004.
    const struct
    {
        Xs mBefore;
        std::string mControl, mValue;
        Xs mAfter;
    } kCases[] = {
        {{0.1f, 0.25f, 0.5f, 0.75f, 1}, "kMidtones_X_Slider", "0.2", {0.1f, 0.1999f, 0.2f, 0.75f, 1}},
        {{0, 0.25f, 0.5f, 0.75f, 1}, "kShadows_X_Slider", "0.9", {0.9f, 0.9001f, 0.9002f, 0.9003f, 1}},
        {{0, 0.25f, 0.5f, 0.75f, 1}, "kShadowsXNumberEdit", "0.999", {0.996f, 0.9961f, 0.9962f, 0.9963f, 1}},
        {{0, 0.25f, 0.5f, 0.75f, 1}, "kHighlightsXNumberEdit", "0", {0, 0.0037f, 0.0038f, 0.0039f, 0.004f}},
        // Of a curve that is out of order, only the points on the wrong side of the edited x move.
        {{0.9f, 0.1f, 0.5f, 0.8f, 0.7f}, "kMidtonesXNumberEdit", "0.6", {0.5999f, 0.1f, 0.6f, 0.8f, 0.7f}},
        {{0.9f, 0.1f, 0.5f, 0.8f, 0.7f}, "kMidtonesYNumberEdit", "0.5", {0.9f, 0.1f, 0.5f, 0.8f, 0.7f}},
    };

    const auto withXs = [](const Xs& inXs) {
        Curve curve = kIdentity;
        for (std::size_t point = 0; point < inXs.size(); ++point)
            curve[2 * point] = inXs[point];
        return curve;
    };
    for (const auto& test : kCases)
    {
        Store({CurveAt(kLumaCurve, withXs(test.mBefore))});
        const std::string record = Edit([&](UIWindow& ioWindow) {
            const UIControl control = ioWindow[test.mControl];
            // The end of the name tells a slider from a number edit.
            test.mControl.ends_with("Slider") ? control.SlideTo(std::stod(test.mValue)) : control.Enter(test.mValue);
        });
        EXPECT_THAT(Peek<Curve>(record, kLumaCurve), testing::Pointwise(testing::FloatNear(1e-6f), withXs(test.mAfter)))
            << test.mControl;
    }
}

TEST_F(Curves, ThePopupAndTheRadioButtonsChooseTheCurveThatIsEdited)
{
    // The y of the midtones is the sixth float of a curve, 5 * 4 = 20 bytes from its start.
    Store({{137 + 20, 0.375f}});
    const std::string record = Edit([](UIWindow& ioWindow) {
        const UIControl popup = ioWindow["kColorChannelPopupID"], buttons = ioWindow["kCurveEditorRadioGroupID"];
        const UIControl midtones = ioWindow["kMidtonesYNumberEdit"];
        popup.Choose("Red");
        EXPECT_EQ(buttons.Value(), 1);
        EXPECT_EQ(midtones.Value(), 0.375);
        // Choosing a curve changes what is shown and not the record, so the preset stays.
        EXPECT_EQ(ioWindow["presetPopup"].Text(), "As Shot");
        midtones.Enter("0.25");

        buttons.Choose("Green");
        EXPECT_EQ(popup.Text(), "Green");
        EXPECT_EQ(ioWindow.Hidden("kColorChannelPopupID").Text(), "Red");
        midtones.Enter("0.625");

        popup.Choose("Blue");
        // The middle point moves from y 0.5 up to 1 - 32 / 128 = 0.75.
        Drag(ioWindow, {64, 64}, {64, 32});
    });
    EXPECT_SAME_BYTES(record, With(mRecord, {{137 + 20, 0.25f}, {177 + 20, 0.625f}, {217 + 20, 0.75f}, kCustom}));
}

TEST_F(Curves, APointIsDraggedFromWithinEightPixelsAndStopsAtTheEdges)
{
    const auto missAndLetGo = [](UIWindow& ioWindow) {
        // 9 pixels from the point at (64, 64), one too many to catch it.
        Drag(ioWindow, {73, 64}, {80, 20});
        // A click that catches the point but doesn't move it writes nothing, and the point is let
        // go: the move that follows has no effect.
        ioWindow[kEditor].ClickAt({66, 66});
        ioWindow[kEditor].MoveTo({80, 20});
    };
    EXPECT_SAME_BYTES(Edit(missAndLetGo), mRecord);

    Screenshot picture;
    const std::string record = Edit([&](UIWindow& ioWindow) {
        // 8 pixels away still catches the point, which then goes to the pointer itself and doesn't
        // keep the distance.
        Drag(ioWindow, {72, 64}, {80, 48});
        EXPECT_EQ(ioWindow["kMidtonesXNumberEdit"].Value(), 0.625);
        Drag(ioWindow, {96, 32}, {112, -40});
        // Both coordinates end outside the editor: x stops at 0.001, the minimum for the darks,
        // and y at 0.
        Drag(ioWindow, {32, 96}, {-5, 140});
        Drag(ioWindow, {1, 127}, {0, 112}); // Two points are there now, and the first one is taken.
        picture = GrabPicture(ioWindow);
    });
    const Curve dragged = {0, 0.125f, 0.001f, 0, 0.625f, 0.625f, 0.875f, 1, 1, 1};
    EXPECT_SAME_BYTES(record, With(mRecord, {CurveAt(kLumaCurve, dragged), kCustom}));
    EXPECT_EQ(picture, DeliverPicture(record));
}

TEST_F(Curves, TheEditorDrawsEachCurveInItsColourAndHandlesOnTheChosenOne)
{
    // All five points at y 0.75, which is pixel row 32, with x from pixel 32 to 96.
    Store({CurveAt(137, {0.25f, 0.75f, 0.375f, 0.75f, 0.5f, 0.75f, 0.625f, 0.75f, 0.75f, 0.75f})});
    Inspect([](UIWindow& ioWindow) {
        ioWindow["kCurveEditorRadioGroupID"].Choose("Red");
        const Screenshot flat = ioWindow[kEditor].Grab();
        EXPECT_EQ(flat.At(5, 32), 0xFF0000u) << "level from the first point to the edge";
        EXPECT_EQ(flat.At(120, 32), 0xFF0000u);
        EXPECT_EQ(flat.At(48, 32), 0xFFFFFFu) << "a handle";
        // 19 and 108 add up to 127, so the pixel lies on the rising diagonal, where the blue curve
        // still is.
        EXPECT_GT(GetChannel(flat.At(19, 108), 2), 150) << "the blue curve, on the diagonal";
        EXPECT_EQ(flat.At(120, 120), 0u);

        // The spline goes two thirds of the way to a point that is pulled out of line.
        Drag(ioWindow, {64, 32}, {64, 104});
        const Screenshot pulled = ioWindow[kEditor].Grab();
        EXPECT_EQ(pulled.At(64, 104), 0xFFFFFFu);
        // The point was pulled down by 72 pixels, and two thirds of that, 48, takes the curve from
        // row 32 to row 80. Strong red with little green tells the curve from a white handle.
        EXPECT_GT(GetChannel(pulled.At(63, 79), 0), 200);
        EXPECT_LT(GetChannel(pulled.At(63, 79), 1), 50);
    });
}

} // namespace
} // namespace Testing
