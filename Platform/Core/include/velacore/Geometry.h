/*
 * Point and rectangle aggregates whose fields start at zero and compare exactly, without
 * tolerance.
 */
#pragma once

template <class T>
struct PointT
{
    T mX{};
    T mY{};

    bool operator==(const PointT&) const = default;
};

template <class T>
struct RectT
{
    T mLeft{};
    T mTop{};
    T mWidth{};
    T mHeight{};

    bool operator==(const RectT&) const = default;
};
