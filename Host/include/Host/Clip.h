#pragma once

#include "Host/FrameRequest.h"
#include "Host/Memory.h"
#include "Host/Module.h"
#include "HostApi/InstanceRecords.h"

#include <functional>
#include <span>

namespace Host {

struct FrameSize
{
    std::int32_t mWidth;
    std::int32_t mHeight;

    bool operator==(const FrameSize&) const = default;
};

/// An open clip with its stored settings record, reached only through the module's entry. Paths are absolute and
/// UTF-8. A selector that fails throws a SelectorError. The const operations may run on several threads at once.
class Clip
{
public:
    /// Opens the clip under an identity of its own, then does LoadOptions.
    Clip(const Module& inModule, const std::string& inPath, std::string_view inStoredOptions = {});

    const Module& GetModule() const { return mModule; }
    void* GetInstance() const { return mInstance.Get(); }
    std::uint32_t GetIdentity() const { return mIdentity; }

    /// Stores a record of any version, or none, and has the importer bring it up to date. After a failure,
    /// GetOptions gives whatever the importer has left in the store.
    void LoadOptions(std::string_view inStoredOptions);
    std::string GetOptions() const { return std::string(GetBlockBytes(mOptions.get())); }

    const imStreamInfoRec& GetVideoStream() const { return mVideoStream; }
    std::uint32_t GetFrameCount() const;
    std::vector<CvPixelFormat> ListPixelFormats() const;
    std::vector<FrameSize> ListFrameSizes() const;
    imTimecodeRec GetTimecode() const;
    std::string GetDetails() const;

    /// One mono stream for each channel.
    std::vector<imStreamInfoRec> ListAudioStreams();
    /// Channels count from 0.
    void ReadAudio(std::uint32_t inChannel, std::int64_t inStart, std::span<float> outSamples);

    /// The frame at the clip's size divided by `inScale`, with the stored record and its colour space.
    FrameRequest MakeRequest(std::uint32_t inFrameNumber, CvPixelFormat inFormat = CvPixelFormat::BGRX8u,
                             std::uint32_t inScale = 1) const;
    /// Waits for the frame. The importer leaves it in the frame cache as well.
    HC::VideoFrameRef GetFrame(const FrameRequest& inRequest) const;

    std::vector<std::string> ListFiles() const;
    /// The importer's choice, in a new folder beside the proposed path.
    std::string ChooseCopyPath(const std::string& inProposedPath) const;
    /// Gets the fraction that is done; false cancels.
    using CopyProgress = std::function<bool(double inFraction)>;
    void CopyTo(const std::string& inPath, CopyProgress inProgress) const;

    /// Runs the dialog on the stored record. False when it was cancelled.
    bool EditSettings();
    /// Has the importer fill a command block, then runs the command on the stored record, which it may change.
    void RunSettingsCommand(imSourceSettingsCommand inCommand);

private:
    /// Holds the importer's instance from imOpenClip to imCloseInstance.
    class Instance
    {
    public:
        Instance(const Module& inModule, const std::u16string& inPath, std::uint32_t inIdentity);
        Instance(const Instance&) = delete;
        ~Instance();

        void* Get() const { return mPointer; }

    private:
        const Module& mModule;
        void* mPointer;
    };

    /// For the selectors whose param1 is the file-access record.
    int Call(imSelector inSelector, void* ioRecord) const;
    /// Fills the record; true when another stream follows.
    bool QueryStream(std::uint32_t inIndex, imStreamInfoRec& outStream);
    CvSDKGuid GetColorSpace() const;

    const Module& mModule;
    const std::u16string mPath;
    const std::uint32_t mIdentity;
    Instance mInstance;
    Block mOptions;
    imStreamInfoRec mVideoStream{};
    bool mHasAudio = false;
};

} // namespace Host
