/*
 * Shows the frame at the scrub slider's position, with its timecode and histograms. UpdatePreview
 * does the work and is run again after each scrub. InitPreview calls it too, so the slider and the
 * preview controls must have been set up before that.
 */
#include "KestrelSetupDialog.h"

#include "PreviewRendering.h"
#include "SuiteCache.h"

namespace Kestrel::Dialog {
namespace {

// A clip of 4096 x 2160 is previewed at 1024 x 540.
constexpr int kPreviewDivisor = 4;

} // namespace

void KestrelSetupDialog::InitScrubSlider()
{
    mScrubSlider = GetDialogControl<UI_Slider>("scrubSlider");
    // Frames count from 0, so a clip of 240 frames gives a range of 0 to 239.
    mScrubSlider->SetValueRange(0, ClipInfo().mFrameCount - 1.0);
    mScrubSlider->SetLineSize(1);
    mScrubSlider->SetSnapToIntegralValues(true);
    mScrubSlider->SetDrawTrackUseFullWidth(true);
    mScrubSlider->NotifyWhenChangedInteractively(Bind(&KestrelSetupDialog::OnScrubSliderChanged));
}

/// The layout's picture only marks where the preview view goes.
void KestrelSetupDialog::FindPreviewControls()
{
    mPreviewImage = GetDialogControl<UI_StaticImage>("preview");
    mPreviewImage->UI_Hide();
    mTimecodeStatic = GetDialogControl<UI_StaticText>("timecodeStatic");
}

void KestrelSetupDialog::InitPreview()
{
    mPreviewSubView =
        std::make_shared<::Dialog::PreviewSubView>(mPreviewImage->UI_GetLocalRectF(velaui::ui::Coordinates::Parent));
    PlaceOver("preview", mPreviewSubView);
    UpdatePreview();
    mPreviewImage->UI_GetParentNode()->UI_AddCustomMouseEventFunction(Bind(&KestrelSetupDialog::OnPreviewMouseEvent));
}

std::uint64_t KestrelSetupDialog::GetCurrentFrame() const
{
    return static_cast<std::uint64_t>(mScrubSlider->GetValue());
}

void KestrelSetupDialog::OnScrubSliderChanged()
{
    UpdatePreview();
}

void KestrelSetupDialog::UpdatePreview()
{
    const RectT<int> outputRect = GetOutputRect(ClipInfo(), kPreviewDivisor);
    const std::uint64_t frame = GetCurrentFrame();
    // A copy, so that the pixel format set for the preview does not reach the user's options.
    ImportOptions options = Options();
    options.mPreviewPixelFormat = 0; // Eight bits a channel, which the view and the histograms read.

    // The view was given a bare pointer to the old frame, so it has to let go before reset
    // releases that frame.
    mPreviewSubView->ClearFrix();
    mPreviewFrix.reset();

    // Without the Frix suite a frame could be neither shown nor given back.
    TimecodeBuffer timecode{};
    bool isLutDropped = false;
    if (GetSuite<FrixSuite>())
        mPreviewFrix.reset(RenderPreviewFrame(*mDataExchange, frame, outputRect, options,
                                              GetPreviewColorSpaceID(*mDataExchange), &timecode, &isLutDropped));
    // Without a rendered frame, the empty timecode and the false flag still go out, which replaces
    // what the previous frame left on display.
    mTimecodeStatic->SetText(velacore::Std8ToUTF16String(timecode.Get()));
    ShowWhetherLUTIsDropped(isLutDropped);

    if (mPreviewFrix)
    {
        if (!mWhiteBalanceMode)
            UpdateHistograms();
        mPreviewSubView->SetFrix(mPreviewFrix.get(), outputRect.mWidth, outputRect.mHeight);
    }
    HandOffToTransmit(frame, options);
}

// Needs a frame in mPreviewFrix, which UpdatePreview checks first. The data is computed once and
// shared by the views.
void KestrelSetupDialog::UpdateHistograms()
{
    HistogramData data;
    data.Compute(mPreviewFrix.get());
    for (const auto& view : mHistogramViews)
    {
        view->SetHistogram(data);
        view->UI_Invalidate();
    }
}

} // namespace Kestrel::Dialog
