#pragma once

// Two-dimensional drawing. Pens, brushes and paths are plain values.

#include "velacore/Geometry.h"
#include "velacore/References.h"

#include <array>
#include <span>
#include <vector>

namespace velaui::penwork {

/// Each component from 0 to 1.
struct ColorRGBA
{
    float mRed = 0;
    float mGreen = 0;
    float mBlue = 0;
    float mAlpha = 1;
};

/// Its lines have flat ends and round joins.
struct Pen
{
    ColorRGBA mColor;
    float mWidth = 1;
    float mDashLength = 0; ///< Of each dash and each gap, in pen widths; 0 for a solid line.
};

struct Brush
{
    ColorRGBA mColor;
};

class Path
{
public:
    struct Segment
    {
        enum class Kind
        {
            Move,
            Line,
            Cubic,
            Circle
        };

        Kind mKind;
        PointT<float> mPoint; ///< Where it ends; a circle's centre.
        std::array<PointT<float>, 2> mControls{};
        float mRadius = 0;
    };

    void MoveTo(PointT<float> inPoint);
    void LineTo(PointT<float> inPoint);
    void CubicTo(PointT<float> inControl1, PointT<float> inControl2, PointT<float> inEnd);
    void AddCircle(PointT<float> inCenter, float inRadius);
    /// The closed outline, clockwise from the top left corner.
    void AddRect(const RectT<float>& inRect);

    std::span<const Segment> GetSegments() const { return mSegments; }

private:
    std::vector<Segment> mSegments;
};

/// Row by row, for row vectors: (x, y, 1) times the matrix, so a translation is in the last row.
using Matrix3x3 = std::array<float, 9>;
inline constexpr Matrix3x3 kIdentityMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1};

/// Opaque; only a supplier makes one.
class Image
{
protected:
    Image() = default;
    ~Image() = default;
};
using ImagePtr = velacore::IntrusivePtr<const Image>;

class SupplierInterface
{
public:
    /// Wraps 8-bit pixels in the byte order blue, green, red, unused; they must outlive the image. `inRowBytes` leads
    /// from the top row to the next and may be negative. Empty when the arguments describe no picture.
    virtual ImagePtr NewImageFromBGRX(int inWidth, int inHeight, int inRowBytes, const void* inPixels) const = 0;
    /// Empty when the bytes are no PNG file.
    virtual ImagePtr NewImageFromPNG(std::span<const char> inBytes) const = 0;

protected:
    ~SupplierInterface() = default;
};

/// Shapes are anti-aliased. Dashes, and a path that is one upright line, are set on whole pixels instead, so that
/// grids are crisp and neighbouring bars leave no seam. Shapes with coordinates that are not finite are left out.
class SurfaceInterface
{
public:
    /// The state is the transform and the clip. What is still pushed when drawing ends is popped.
    virtual void PushState() = 0;
    virtual void PopState() = 0;
    virtual void SetTransform(const Matrix3x3& inMatrix) = 0;
    virtual void Clip(const Path& inPath) = 0;

    virtual void FillRect(const ColorRGBA& inColor, const RectT<float>& inRect) = 0;
    virtual void FillPath(const Brush& inBrush, const Path& inPath) = 0;
    virtual void StrokePath(const Pen& inPen, const Path& inPath) = 0;
    /// Scales the image to the rectangle, averaging the pixels that fall together.
    virtual void DrawImage(const Image& inImage, const RectT<float>& inRect) = 0;

protected:
    ~SurfaceInterface() = default;
};

/// What a view draws with; valid during that one call.
struct Penwork
{
    const SupplierInterface& mSupplier;
    SurfaceInterface& mSurface;
};

} // namespace velaui::penwork
