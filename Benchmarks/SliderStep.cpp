// One step of the exposure slider in the real dialog, against the SDK's quarter-size decode with new settings.

#include "Subject.h"

#include "Host/FrameCache.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

/// The slider's whole range. No grade is kept for as long as a sweep takes, so every step has settings to bake.
constexpr int kStepsPerSweep = 100;
constexpr int kSteps = 4 * kStepsPerSweep;

void SliderStepBare(benchmark::State& ioState)
{
    constexpr float kLowestExposure = -7;
    constexpr float kExposurePerStep = 0.14f;

    BareDeveloper developer(SdkDecodeMode::QuarterGood, 4);
    int step = 0;
    for ([[maybe_unused]] auto turn : ioState)
    {
        developer.mSettings.mExposureAdjust = kLowestExposure + kExposurePerStep * (step++ % kStepsPerSweep);
        developer.Develop(0);
    }
}

QWidget& FindExposureSlider(const QWidget& inDialog)
{
    for (QWidget* slider : inDialog.findChildren<QWidget*>("exposureScrubSlider"))
        if (slider->isVisible())
            return *slider;
    std::terminate();
}

void StepInDialog(benchmark::State& ioState, const std::function<void()>& inAfterEachStep)
{
    QTimer::singleShot(0, [&] {
        QWidget& dialog = *QApplication::activeModalWidget();
        QWidget& slider = FindExposureSlider(dialog);
        int step = 0;
        const auto press = [&] {
            QKeyEvent key(QEvent::KeyPress, step++ % kStepsPerSweep == 0 ? Qt::Key_Home : Qt::Key_Right, {});
            QApplication::sendEvent(&slider, &key);
            inAfterEachStep();
        };

        while (step < kStepsPerSweep) // Until the host's cache gives a buffer back for each that it takes.
            press();
        for ([[maybe_unused]] auto turn : ioState)
            press();
        dialog.close();
    });
    GetSubject().mClip.EditSettings();
    Host::GetFrameCache().Clear();
}

/// The handler returns once the frame and the histograms are there.
void SliderStep(benchmark::State& ioState)
{
    StepInDialog(ioState, [] {});
}

void SliderStepWithRepaint(benchmark::State& ioState)
{
    StepInDialog(ioState, [] { QApplication::processEvents(); });
}

void Steps(benchmark::internal::Benchmark* ioBenchmark)
{
    ioBenchmark->Iterations(kSteps)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(SliderStepBare)->Apply(Steps);
BENCHMARK(SliderStep)->Apply(Steps);
BENCHMARK(SliderStepWithRepaint)->Apply(Steps);

} // namespace
