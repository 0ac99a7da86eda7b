#pragma once

#include "Bands.h"
#include "ClipFormat.h"
#include "Lanes.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace VireoSDK {

/// An index that is at most `inSize` - 1 outside, mirrored back in. It stays even or odd, and so keeps its filter.
inline int Reflect(int inIndex, int inSize)
{
    return inSize - 1 - std::abs(inSize - 1 - std::abs(inIndex));
}

/// Clips keep each track on a page, and a read into memory that is not out of step with the pages of the file cache
/// copies markedly faster.
template <class T>
struct PageAligned
{
    using value_type = T;
    static constexpr std::align_val_t kAlignment{kPageBytes};

    PageAligned() = default;
    template <class U>
    PageAligned(const PageAligned<U>& /*inOther*/)
    {
    }

    T* allocate(std::size_t inCount) { return static_cast<T*>(::operator new(inCount * sizeof(T), kAlignment)); }
    void deallocate(T* inMemory, std::size_t /*inCount*/) { ::operator delete(inMemory, kAlignment); }

    template <class U>
    bool operator==(const PageAligned<U>& /*inOther*/) const
    {
        return true;
    }
};

template <class T>
using PageAlignedVector = std::vector<T, PageAligned<T>>;

/// Memory that is used again and again: it grows, and is neither given back nor cleared.
template <class T, class Allocator>
T* Reserve(std::vector<T, Allocator>& ioMemory, std::size_t inCount)
{
    if (ioMemory.size() < inCount)
        ioMemory.resize(inCount);
    return ioMemory.data();
}

/// Some rows of one channel. Each has margins, so that whole vectors and their neighbours can be read at its ends.
class Plane
{
public:
    /// As far as the demosaic looks to the side.
    static constexpr int kMirroredColumns = 3;
    /// Vectors beside a row's own, one of them before it: the demosaic works on eight columns at a time, and reads
    /// from three before the first of them to three after the last.
    static constexpr int kMarginLanes = 5;

    void Shape(int inWidth, Rows inRows) { Shape(inWidth, inRows, inRows.GetCount()); }

    /// Holds only the last `inHeldRows` rows that were written, in the same memory, so that a pass that works down the
    /// rows finds them still in the cache: a row written over that many rows before is gone.
    void Shape(int inWidth, Rows inRows, int inHeldRows)
    {
        mWidth = inWidth;
        mRows = inRows;
        mHeldRows = std::max(1, std::min(inHeldRows, inRows.GetCount()));
        mStride = (inWidth / kLanes + kMarginLanes) * kLanes;
        Reserve(mValues, mStride * mHeldRows);
    }

    float* operator[](int inRow) { return mValues.data() + (inRow - mRows.mFirst) % mHeldRows * mStride + kLanes; }

    void MirrorMargins(int inRow)
    {
        float* row = (*this)[inRow];
        for (int column = 1; column <= kMirroredColumns; ++column)
        {
            row[-column] = row[column];
            row[mWidth - 1 + column] = row[mWidth - 1 - column];
        }
    }

private:
    std::vector<float> mValues;
    int mWidth = 0;
    Rows mRows;
    int mHeldRows = 1;
    std::ptrdiff_t mStride = 0;
};

/// One row of a picture.
struct PixelRow
{
    Pixels Get(int inColumn) const { return {Load(mRed + inColumn), Load(mGreen + inColumn), Load(mBlue + inColumn)}; }

    void Set(int inColumn, const Pixels& inPixels) const
    {
        Store(mRed + inColumn, inPixels.mRed);
        Store(mGreen + inColumn, inPixels.mGreen);
        Store(mBlue + inColumn, inPixels.mBlue);
    }

    float* mRed;
    float* mGreen;
    float* mBlue;
};

/// Some rows of a picture.
class Planes
{
public:
    void Shape(int inWidth, Rows inRows)
    {
        mWidth = inWidth;
        for (Plane& plane : mPlanes)
            plane.Shape(inWidth, inRows);
    }

    int GetWidth() const { return mWidth; }
    PixelRow operator[](int inRow) { return {mPlanes[kRed][inRow], mPlanes[kGreen][inRow], mPlanes[kBlue][inRow]}; }

    void MirrorMargins(int inRow)
    {
        for (Plane& plane : mPlanes)
            plane.MirrorMargins(inRow);
    }

private:
    std::array<Plane, kChannels> mPlanes;
    int mWidth = 0;
};

} // namespace VireoSDK
