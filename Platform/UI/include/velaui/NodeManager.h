#pragma once

#include "velaui/InputCapture.h"

namespace velaui::ui {

/// From the units of nodes to a monitor's pixels: scaled, then translated.
struct UITransform
{
    PointT<float> mTranslation{0, 0};
    PointT<float> mScale{1, 1};
};

class UI_NodeManager
{
public:
    /// Throws when there is no display, or on a thread other than the user interface's.
    static UI_NodeManager& Get();

    /// Lives as long as the process.
    penwork::SupplierInterface* GetDefaultDrawSupplier() const;
    UITransform GetUITransform() const;

    /// Ends a capture that is running, and owns the new one until it ends.
    void BeginInputCapture(std::shared_ptr<InputCapture> inCapture);

private:
    UI_NodeManager() = default;
};

} // namespace velaui::ui
