#pragma once

#include "velacore/Geometry.h"

#include <vector>

namespace velaui::utility {

/// The monitors as they are when the object is made, the main one first.
class OS_MonitorInfo
{
public:
    OS_MonitorInfo();

    std::size_t GetMonitorCount() const { return mRects.size(); }
    /// In the monitor's pixels. False when there is no such monitor.
    bool GetMonitorRect(std::size_t inIndex, RectT<int>& outRect) const;

private:
    std::vector<RectT<int>> mRects;
};

} // namespace velaui::utility
