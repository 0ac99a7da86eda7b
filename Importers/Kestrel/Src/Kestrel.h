#pragma once

#include "ClipInfo.h"
#include "CvImportModule.h"
#include "DataExchange.h"

namespace Kestrel {

class VireoDecodeCoordinator;

/// One importer instance of the host's, and the handlers of all selectors.
///
/// It has no lock. The host may ask for frames on several threads at once, but keeps opening, releasing and
/// closing apart from all other calls on the same instance.
class Kestrel final : public CvImportModule<Kestrel>
{
public:
    // Lifecycle.cpp
    static int OnInit(const imStdParms& inStdParms, imInitRec& ioRecord);
    static int OnShutdown();
    static int OnSelector38(imSelector38Rec& ioRecord);
    int OnOpenClip(imFileAccessRec8& ioFileAccess, const imOpenClipRec& inRecord);
    int OnReleaseDecoders();
    void ReleaseClipInfo();

    // Formats.cpp
    static int OnFileKindByIndex(std::int32_t inIndex, imFileKindRec& ioRecord);
    int OnPixelFormatByIndex(std::int32_t inIndex, imPixelFormatRec& ioRecord) const;
    int OnFrameSizeByIndex(imFrameSizeRec& ioRecord) const;
    int OnPickReducedFrameSize(imReducedSizeRec& ioRecord) const;
    int OnColorDescriptorByIndex(std::int32_t inIndex, imColorDescriptorRec& ioRecord) const;
    int OnColorDescriptorForOptions(const void* inOptions, imColorDescriptorRec& ioRecord) const;

    // FileInformation.cpp
    int OnGetInfo9(imStreamInfoRec& ioRecord);

    // ClipQueries.cpp
    int OnDescribeClip(imDetailsRec& ioRecord) const;
    int OnGetTimecodeInfo(imTimecodeRec& ioRecord) const;
    int OnReadAudio(imAudioRec& ioRecord);

    // Frames.cpp
    int OnGetSourceVideo(imSourceVideoRec& ioRecord) const;
    int CreateVireoAsyncImporter(imAsyncImporterRec& ioRecord) const;

    // Files.cpp
    int OnListClipFiles(imFileListRec& ioRecord) const;
    int OnMakeCopyDestinationPath(imCopyDestinationRec& ioRecord) const;
    int OnCopyClipFiles(const imCopyRec& inRecord) const;

    // SourceSettings.cpp
    int OnGetInstancePrefs(imGetInstancePrefsRec& ioRecord) const;
    int OnPerformSourceSettingsCommand(const imSourceSettingsCommandRec& inRecord) const;

private:
    bool HasOpenClip() const { return mClip && mClipInfo; }

    /// Takes one use of the SDK. False, after a trace, when it could not be initialised.
    static bool AcquireSDK();

    int UpdateStoredOptions(imStreamInfoRec& ioRecord) const;
    int DescribeVideoStream(imStreamInfoRec& ioRecord) const;
    int DescribeAudioStream(imStreamInfoRec& ioRecord);

    /// Valid while this instance lives.
    FrameProvider MakeFrameProvider() const;
    Frix DecodeVideoWithPossibleHDRBlend(const PreviewRequest& inRequest) const;

    static ImageProcessingLimits GetImageProcessingLimits() { return BuildImageProcessingLimits(); }

    /// Runs the dialog on the record, which changes only when the answer is true.
    bool EditInDialog(ImportOptions& ioOptions, const ImageSettings& inClipDefaults,
                      const KestrelClient::ZenoR3FileClient& inClipInfo, bool inWhiteBalance) const;

    std::atomic<std::uint32_t> mAudioStreamIndex{0}; ///< From 1; 0 while the instance serves no audio stream.
    ClipPtr mClip;
    std::unique_ptr<KestrelClient::ZenoR3FileClient> mClipInfo; ///< Set only by an open that succeeded.
    std::shared_ptr<VireoDecodeCoordinator> mCoordinator;
    bool mAudioIsFloat = false;
};

/// For a host that links the importer in, instead of loading the module.
void RegisterAsStaticPlugin();

} // namespace Kestrel

extern "C" [[gnu::visibility("default")]] int xImportEntry(int inSelector, imStdParms* inStdParms, void* ioParam1,
                                                           void* ioParam2);
