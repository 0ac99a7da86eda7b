// frame and play.

#include "Host/Playback.h"
#include "OpenedClip.h"
#include "PixelFormatNames.h"
#include "Png.h"
#include "Reporting.h"

#include <algorithm>
#include <iomanip>
#include <iostream>

namespace Host {
namespace {

void RequireFrame(const Clip& inClip, std::uint32_t inFrame)
{
    // Frames count from 0, so a clip of 10 frames accepts 0 to 9 and refuses 10.
    if (inFrame >= inClip.GetFrameCount())
        throw std::runtime_error("there is no frame " + std::to_string(inFrame) + "; the clip has " +
                                 std::to_string(inClip.GetFrameCount()) + ", counted from 0");
}

void RequireFormat(const Clip& inClip, CvPixelFormat inFormat)
{
    // The importer's own list decides, and the message repeats that list so that the user can
    // choose again.
    const std::vector<CvPixelFormat> offered = inClip.ListPixelFormats();
    if (std::ranges::count(offered, inFormat) == 0)
        throw std::runtime_error("the format " + NamePixelFormat(inFormat) + " is not offered; choose from " +
                                 NamePixelFormats(offered));
}

/// Answers the number of frames played.
std::uint64_t PlayWithProgress(const Clip& inClip, const Playback& inPlayback)
{
    // Covers all loops: 48 frames played twice make 96, so the bar stands at half when the first
    // loop ends. Multiplying as double keeps large counts from wrapping.
    const double total = static_cast<double>(inClip.GetFrameCount()) * inPlayback.mLoops;
    std::uint64_t played = 0;
    ProgressBar progress("Playing");
    // The answer counts calls of this callback, so it tells what was really delivered and not what
    // was expected.
    Play(inClip, inPlayback, [&](const HC::VideoFrameRef&) { progress.Show(static_cast<double>(++played) / total); });
    return played;
}

} // namespace

void RunFrame(const Arguments& inArguments)
{
    OpenedClip clip(inArguments);
    RequireFrame(*clip, inArguments.mFrame);
    // The format is fixed here and mPixelFormat is not consulted, because WritePng reads
    // four-channel BGRX pixels only.
    const FrameRequest request = clip->MakeRequest(inArguments.mFrame, CvPixelFormat::BGRX8u, inArguments.mScale);
    WritePng(inArguments.mOutput, clip->GetFrame(request));
}

void RunPlay(const Arguments& inArguments)
{
    OpenedClip clip(inArguments);
    RequireFormat(*clip, inArguments.mPixelFormat);

    // Opening the clip and checking the format come before the clock starts, so they do not lower
    // the rate.
    const auto start = std::chrono::steady_clock::now();
    // The bar lives inside this call and is wiped by the time the result line is printed.
    const std::uint64_t frames =
        PlayWithProgress(*clip, {inArguments.mPixelFormat, inArguments.mScale, inArguments.mLoops});
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // For example, 96 frames in 4 seconds print as "96 frames, 24.0 frames/s".
    std::cout << frames << " frames, " << std::fixed << std::setprecision(1)
              << static_cast<double>(frames) / elapsed.count() << " frames/s\n";
}

} // namespace Host
