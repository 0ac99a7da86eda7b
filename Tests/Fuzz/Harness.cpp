/*
 * Runs the importer inside the fuzzing process and turns what must hold for any input into checks
 * that end the process. The module and the working folder are each reached through one accessor
 * and shared by the inputs of a run. Frame checks build a request from the clip, decode it through
 * the host's cache, and then look at the developed pixels or at the raw frame's header. Record
 * checks start from the bytes that the clip has stored.
 */
#include "Harness.h"

#include "BayeredFrameHeader.h"
#include "Kestrel.h"
#include "Media/Pellucid.h"
#include "SettingsConversion.h"
#include "velacore/Immortal.h"

#include <cmath>
#include <iostream>

namespace Fuzzing {
namespace {

using Kestrel::ImageSettings;
using Kestrel::ImportOptions;
using velacore::debug::Diagnostic;

constexpr std::size_t kChannels = 4;

void FailOnAssertion(const Diagnostic& inDiagnostic)
{
    const std::string report = inDiagnostic.mOrigin + ": " + inDiagnostic.mText;
    // This one speaks of the stored record, not of the code.
    const bool isAboutInput = report.find("mOriginalWidth > 0") != std::string::npos;
    if (inDiagnostic.mKind == Diagnostic::Kind::Assertion && !isAboutInput)
        Fail(report);
}

// Members are built before the constructor's body runs, and in the order they are declared: first
// Xerces, then the module, and last the sink that makes assertions fatal.
struct Importer
{
    Importer() { velacore::debug::SetDiagnosticSink(FailOnAssertion); }

    Host::XercesScope mXerces;
    Host::Module mModule{xImportEntry};
};

struct Folder : Testing::TemporaryFolder
{
    Folder()
    {
        // The last argument replaces a value that the environment already has, so files kept under
        // this variable go to the temporary folder and not to the user's own.
        setenv("XDG_DATA_HOME", (*this / "data").c_str(), 1);
        Testing::WriteFile(*this / kLutName, Testing::ConstantLut(0.25f, 0.5f, 0.75f));
    }
};

HC::VideoFrameRef Decode(const Host::Clip& inClip, const Host::FrameRequest& inRequest)
{
    HC::VideoFrameRef frame = inClip.GetFrame(inRequest);
    // The cache must hold, under the request's own key, the very frame that GetFrame answered, not
    // an equal copy.
    REQUIRE(Host::GetFrameCache().Take(inRequest.AsKey()) == frame);
    return frame;
}

template <class Channel>
void CheckPixels(const HC::VideoFrameRef& inFrame, Channel inOpaque)
{
    const auto access = PD::QueryInterface<PD::IVideoFrameMemoryAccess>(inFrame);
    const std::ptrdiff_t rowBytes = PD::QueryInterface<PD::IVideoFrame2DPixelMemoryAccess>(inFrame)->GetRowBytes();
    const HC::FrameDescription& description = inFrame->GetDescription();

    for (std::uint32_t y = 0; y < description.mHeight; ++y)
    {
        // Rows are found by the frame's own stride, which is signed and may be larger than width
        // times four channels.
        const auto* pixel = reinterpret_cast<const Channel*>(access->GetMemory() + y * rowBytes);
        // One test of the sum covers three channels, because a NaN or an infinity in one of them
        // makes the sum not finite. For bytes the sum is finite anyway, so there the opacity is
        // what is tested.
        for (std::uint32_t x = 0; x < description.mWidth; ++x, pixel += kChannels)
            REQUIRE(std::isfinite(pixel[0] + pixel[1] + pixel[2]) && pixel[3] == inOpaque);
    }
}

} // namespace

void Fail(std::string_view inPromise)
{
    std::cerr << "SUMMARY: broken promise: " << inPromise << std::endl;
    std::abort();
}

const Host::Module& GetModule()
{
    return velacore::Immortal<Importer>().mModule;
}

const Testing::TemporaryFolder& GetFolder()
{
    // One folder serves the whole run, so an input's files replace those of the input before under
    // the same names.
    static const Folder sFolder;
    return sFolder;
}

std::string MakeTinyClip(std::string_view inName, std::uint32_t inTracks)
{
    const std::string path = GetFolder() / inName;
    VireoSDK::MakeClip(path, {.mWidth = 64, .mHeight = 64, .mFrames = 1, .mTracks = inTracks});
    return path;
}

bool SucceedsUnless(imResult inFailure, const std::function<void()>& inCall)
{
    try
    {
        inCall();
        return true;
    }
    catch (const Host::SelectorError& error)
    {
        // A bare throw passes on the same exception. Exceptions of other types are not caught here
        // at all.
        if (error.GetResult() != inFailure)
            throw;
        return false;
    }
}

ImportOptions GetCheckedOptions(const Host::Clip& inClip)
{
    const std::string stored = inClip.GetOptions();
    // The size comes first, because ReadImportOptions is given a bare pointer and cannot tell how
    // many bytes lie behind it.
    REQUIRE(stored.size() == sizeof(ImportOptions));
    const ImportOptions options = Kestrel::ReadImportOptions(stored.data());
    CheckIsCurrent(options);
    return options;
}

void CheckIsCurrent(const ImportOptions& inOptions)
{
    REQUIRE(inOptions.mVersion == ImportOptions::kCurrentVersion);
    REQUIRE(inOptions.mPresetName.IsTerminated());
    REQUIRE(inOptions.mLutPath.IsTerminated());
}

void CheckReservedBytes(const ImportOptions& inOptions)
{
    // The target starts as zeros, so bytes that TakeStoredSettings does not carry over stay zero
    // in it. The comparison then fails if the record has anything else in those places.
    ImageSettings namedFieldsOnly{};
    Kestrel::TakeStoredSettings(std::as_bytes(std::span(&inOptions.mImageSettings, 1)), 0, namedFieldsOnly);
    REQUIRE(std::memcmp(&namedFieldsOnly, &inOptions.mImageSettings, sizeof namedFieldsOnly) == 0);
    REQUIRE(inOptions.mReserved505 == 0);
}

void CheckDevelopedFrame(const Host::Clip& inClip, CvPixelFormat inFormat, std::uint32_t inScale)
{
    const HC::VideoFrameRef frame = Decode(inClip, inClip.MakeRequest(0, inFormat, inScale));
    // The division drops the remainder: a clip of 67x65 at scale 2 must give 33x32.
    REQUIRE(frame->GetDescription().mWidth == inClip.GetVideoStream().mWidth / inScale);
    REQUIRE(frame->GetDescription().mHeight == inClip.GetVideoStream().mHeight / inScale);
    if (inFormat == CvPixelFormat::BGRX32f)
        CheckPixels<float>(frame, 1);
    else
        CheckPixels<std::uint8_t>(frame, UINT8_MAX);
}

void CheckRawFrame(const Host::Clip& inClip, std::uint32_t inScale)
{
    const Host::FrameRequest request = inClip.MakeRequest(0, CvPixelFormat::RawCPU, inScale);
    const auto access = PD::QueryInterface<PD::IVideoFrameMemoryAccess>(Decode(inClip, request));
    const auto& header = *reinterpret_cast<const Kestrel::BayeredFrameHeader*>(access->GetMemory());

    REQUIRE(header.mWidth == request.mFormat.mWidth && header.mHeight == request.mFormat.mHeight);
    // The pixel data must end exactly where the header says the frame does, while the memory
    // behind it may be larger.
    REQUIRE(header.mOutputOffset + header.mOutputSize == header.mTotalSize);
    REQUIRE(header.mTotalSize <= access->GetMemorySize());
    REQUIRE(header.mSettings.mISO == GetCheckedOptions(inClip).mImageSettings.mISO);
}

} // namespace Fuzzing
