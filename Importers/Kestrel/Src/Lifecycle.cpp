/*
 * Starts and stops the importer and takes an instance through opening a clip, releasing its
 * decoders and releasing its info. OnOpenClip collects the new info in a local object and moves it
 * into the instance as the last step, so HasOpenClip turns true only when everything before has
 * succeeded. Releasing happens in two parts: the decoders and the clip go first, while the clip
 * info stays until ReleaseClipInfo.
 */
#include "Kestrel.h"

#include "HostServices.h"
#include "SuiteCache.h"
#include "VireoDecodeCoordinator.h"
#include "VireoInitializer.h"
#include "velacore/FileUtils.h"

namespace Kestrel {
namespace {

constexpr std::int32_t kAudioFormatFloat = 1;

void WriteCapabilities(imInitRec& ioRecord)
{
    constexpr std::uint32_t kCapabilities8To64[] = {1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 10, 0, 0, 0};
    // Fifteen values of four bytes make 60 bytes. A table of another size than the record's field
    // fails to compile, so the loop below cannot run past either one.
    static_assert(sizeof kCapabilities8To64 == sizeof ioRecord.mCapabilities8To64);

    for (std::size_t i = 0; i < std::size(kCapabilities8To64); ++i)
        ioRecord.mCapabilities8To64[i] = kCapabilities8To64[i];
    ioRecord.mCapability72 = 1;
    ioRecord.mCapability84 = 1;
    ioRecord.mCapability92 = 1;
    ioRecord.mCapability100 = 1;
}

} // namespace

int Kestrel::OnInit(const imStdParms& inStdParms, imInitRec& ioRecord)
{
    WriteCapabilities(ioRecord);
    SuiteCache::Init(GetBasicSuite(&inStdParms));
    return imInitDone;
}

int Kestrel::OnShutdown()
{
    VireoInitializer::Release();
    return imDone;
}

int Kestrel::OnSelector38(imSelector38Rec& ioRecord)
{
    // This selector is answered only while the record carries no instance.
    if (ioRecord.mInstance)
        return imFailed;
    ioRecord.mAnswer = 0;
    return imDone;
}

bool Kestrel::AcquireSDK()
{
    const int status = VireoInitializer::Acquire();
    if (status != 0)
        VELA_TRACE(kTraceKestrel, 5, "Vireo SDK Initialization failed: " << status);
    return status == 0;
}

int Kestrel::OnOpenClip(imFileAccessRec8& ioFileAccess, const imOpenClipRec& inRecord)
{
    // The SDK counts every open as a use, whatever the open answers.
    if (!AcquireSDK())
        return imFailed;
    if (HC::IsGPUAccelerationAvailable())
        AR::InstantiateVireoSupport();
    if (!inRecord.mPath)
        return imFailed;
    if (!velacore::utility::FileUtils::FileOrDirExists(inRecord.mPath))
        return imCannotOpen;

    auto info = std::make_unique<KestrelClient::ZenoR3FileClient>();
    info->mClipIdentity = inRecord.mClipIdentity;
    CopyToCharBuffer(inRecord.mPath, info->mPath.mBytes, sizeof info->mPath);

    // The old info goes before the new clip is loaded. If a later check fails, mClip already holds
    // the new clip, but the missing info keeps HasOpenClip false and the other handlers refuse to
    // work with it.
    mClipInfo.reset();
    mClip = LoadThreadSafeClip(info->mPath.Get());
    if (const VireoSDK::Status status = mClip->GetStatus(); status != VireoSDK::kStatusOK)
    {
        VELA_TRACE(kTraceKestrel, 5, "Couldn't open clip (" << status << ") " << info->mPath.Get());
        return imCannotOpen;
    }

    if (mClip->HasMetadata("audio_format"))
        mAudioIsFloat = mClip->GetMetadataInt("audio_format") == kAudioFormatFloat;
    ReadClipInfo(mClip, *info);
    // Frame requests pass this duration on to MakeDecodeParams, so a clip without one is turned
    // away here.
    if (info->mFrameDuration == 0)
    {
        VELA_TRACE(kTraceKestrel, 5, "Couldn't open clip (no usable frame rate) " << info->mPath.Get());
        return imCannotOpen;
    }
    if (!GetVideoTiming(*info))
    {
        VELA_TRACE(kTraceKestrel, 5,
                   "Couldn't open clip (" << info->mFrameCount << " frames at " << info->mFrameRateNumerator << '/'
                                          << info->mFrameRateDenominator
                                          << " frames a second are more than the host can count) "
                                          << info->mPath.Get());
        return imCannotOpen;
    }

    // Created after the last check that can refuse the clip, so a refused clip gets no
    // coordinator.
    mCoordinator = VireoDecodeCoordinator::Create(mClip, info->mGPUDecodable != 0);
    mClipInfo = std::move(info);
    ioFileAccess.mFileReference = 1;
    return imDone;
}

int Kestrel::OnReleaseDecoders()
{
    // Asynchronous importers were given a share in the coordinator, so dropping this reference may
    // not destroy it. Pending requests are therefore aborted explicitly, before the coordinator
    // and the clip are let go.
    if (mCoordinator)
        mCoordinator->AbortAllRequests();
    mCoordinator.reset();
    mClip.reset();
    return imDone;
}

void Kestrel::ReleaseClipInfo()
{
    mClipInfo.reset();
}

} // namespace Kestrel
