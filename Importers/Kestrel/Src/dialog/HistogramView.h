/*
 * The view holds its own copy of the counts and asks the shared radio group for the mode at each
 * draw.
 */
#pragma once

#include "HistogramData.h"
#include "velaui/Controls.h"

namespace Kestrel::Dialog {

/// Draws a histogram in the mode that its radio group shows.
class HistogramView final : public velaui::ui::UI_SubView
{
public:
    enum Mode
    {
        // The values are the radio group's indexes, so their order must match its buttons, and
        // kModeCount must stay last.
        kModeRGB,
        kModeRed,
        kModeGreen,
        kModeBlue,
        kModeCount,
    };

    explicit HistogramView(velacore::IntrusivePtr<velaui::controls::UI_RadioGroup> inModeGroup)
        : mModeGroup(std::move(inModeGroup))
    {
    }

    // Only stores the copy; the caller has to request the repaint.
    void SetHistogram(const HistogramData& inData) { mData = inData; }

private:
    void UI_Draw(velaui::penwork::Penwork& ioPenwork) override;

    const velacore::IntrusivePtr<velaui::controls::UI_RadioGroup> mModeGroup;
    HistogramData mData;
};

} // namespace Kestrel::Dialog
