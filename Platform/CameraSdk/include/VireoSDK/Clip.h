#pragma once

#include "VireoSDK/Settings.h"

#include <memory>
#include <string>

/// The size of the decoded picture: the clip's, divided by 1, 2, 4, 8 or 16 and truncated.
enum class SdkDecodeMode : std::uint32_t
{
    FullPremium = 0x44465250,   // 'DFRP'
    HalfPremium = 0x44485250,   // 'DHRP'
    HalfGood = 0x44485247,      // 'DHRG'
    QuarterGood = 0x44515247,   // 'DQRG'
    EighthGood = 0x44455247,    // 'DERG'
    SixteenthGood = 0x44535247, // 'DSRG'
};

/// Both are blue, green, red and an opaque fourth channel, in tight rows, bottom row first.
enum class SdkPixelType : std::uint32_t
{
    BGRA8 = 0x42523842,     // 'BR8B'
    BGRAFloat = 0x42524642, // 'BRFB'
};

/// A synchronous decode. A buffer size other than that of the mode's picture is refused.
struct SdkDecodeJob
{
    std::uint32_t mStructVersion = 3;
    std::uint32_t mStructSize = 64;
    SdkDecodeMode mMode = SdkDecodeMode::FullPremium;
    SdkPixelType mPixelType = SdkPixelType::BGRA8;
    void* mBuffer = nullptr;
    std::uint64_t mBufferSize = 0;
    const SdkImageProcessingSettings* mSettings = nullptr;  ///< May hold any bytes: a copy is limited first.
    const SdkHdrProcessingSettings* mHdrSettings = nullptr; ///< Null for no blend.
    std::uint64_t mReserved[2] = {};
};
static_assert(sizeof(SdkDecodeJob) == 64);

namespace VireoSDK {

enum Status : std::int32_t
{
    kStatusOK = 0,
    kStatusNotInitialized = 1,
    kStatusNotLoaded = 2,
    kStatusFileNotFound = 3,
    kStatusNotAClip = 4,
    kStatusReadFailed = 5,
    kStatusWriteFailed = 6,
    kStatusInitializationFailed = 7,
    kStatusInvalidArgument = 8,
    kStatusOutOfRange = 9,
    kStatusWrongBufferSize = 10,
    kStatusAborted = 11,
    kStatusDecoderUnavailable = 12,
    kStatusDecodeFailed = 13,
};
using DecodeStatus = Status;

/// What a sidecar says about the tracks of an HDR clip.
enum VmdHdrChoice : std::int32_t
{
    kVmdHdrSingleTrack = 0,
    kVmdHdrBlend = 1,
    kVmdHdrNotSet = 2,
};

/// An open clip. After Load, every operation may be called on several threads at once.
/// A clip that is not loaded answers zeros, empty texts and kStatusNotLoaded.
class Clip
{
public:
    Clip();
    explicit Clip(const char* inPath);
    ~Clip();

    /// The path is UTF-8. Fault site "sdk.load".
    Status Load(const char* inPath);
    Status GetStatus() const;

    std::uint64_t GetWidth() const;
    std::uint64_t GetHeight() const;
    std::uint64_t GetFrameCount() const;
    float GetFrameRate() const;
    std::uint32_t GetVideoTrackCount() const;
    std::uint32_t GetMinimumColorVersion() const;
    std::uint32_t GetReservedClipValue() const;

    /// An item can be read as any of the three types. One that is missing reads as 0 or empty.
    bool HasMetadata(const char* inKey) const;
    std::int32_t GetMetadataInt(const char* inKey) const;
    float GetMetadataFloat(const char* inKey) const;
    std::string GetMetadataString(const char* inKey) const;

    /// Above 30 frames a second the last field counts pairs of frames, and the first of a pair has a dot before it.
    std::string GetEdgeTimecode(std::uint64_t inFrame) const;
    std::string GetAbsoluteTimecode(std::uint64_t inFrame) const;

    /// Writes a value whose low 32 bits are not all zero exactly when the clip has audio.
    void GetAudioInfo(std::uint64_t& outInfo) const;
    /// Interleaved big-endian 32-bit words into a buffer aligned to 512 bytes. The count, per channel, is cut to
    /// what the buffer and the clip hold: at or past the end it becomes 0 with kStatusOK. Fault site "sdk.audio".
    Status ReadAudioInt(std::uint64_t inStart, std::uint64_t* ioCount, void* outBuffer, std::size_t inSize) const;
    Status ReadAudioFloat(std::uint64_t inStart, std::uint64_t* ioCount, void* outBuffer, std::size_t inSize) const;

    /// The camera's settings.
    void GetAsShotSettings(SdkImageProcessingSettings& ioSettings) const;
    /// The camera's settings under those of the sidecar as it is on disk now. Cheap enough to ask for each frame.
    void GetDefaultSettings(SdkImageProcessingSettings& ioSettings) const;
    /// Fills the settings for a blend, the track (from 0) for a single track.
    VmdHdrChoice GetVmdHdrProcessingSettings(SdkHdrProcessingSettings& outSettings, std::uint64_t& outTrack) const;

    /// Each changes its share of the sidecar and keeps the rest; a failure leaves the file as it was. A LUT handle that
    /// has been let go is refused with kStatusInvalidArgument.
    Status WriteVmdSettings(const SdkImageProcessingSettings& inSettings) const;
    Status WriteVmdHdrSettings(bool inBlend, const SdkHdrProcessingSettings& inSettings, std::int64_t inTrack) const;

    /// As LoadLutFile.
    SdkLutHandle LoadLut(const char* inPath) const;

    /// Sets kelvin and tint so that the point turns neutral. (0, 0) is the picture's top left, (1, 1) its bottom right.
    Status GetWhiteBalanceAtPoint(SdkImageProcessingSettings& ioSettings, std::uint64_t inFrame, float inX,
                                  float inY) const;

    /// The first form decodes track 0, or the job's blend. Fault site "sdk.develop".
    DecodeStatus DecodeVideoFrame(std::uint64_t inFrame, const SdkDecodeJob& inJob) const;
    DecodeStatus DecodeVideoFrame(std::uint64_t inTrack, std::uint64_t inFrame, const SdkDecodeJob& inJob) const;

    struct Implementation;
    const Implementation& GetImplementation() const { return *mImplementation; }

private:
    std::unique_ptr<Implementation> mImplementation;
};

} // namespace VireoSDK

/// Until this has answered 0, and after SdkFinalize, no clip loads. Fault sites "sdk.initialize" and "sdk.finalize".
VireoSDK::Status SdkInitialize(const char* inLibraryFolder, std::uint32_t inFlags);
/// Clips that are loaded go on working.
void SdkFinalize();
const char* SdkVersionString();

inline constexpr std::uint32_t kSdkOptionsNone = 0;
inline constexpr std::uint32_t kSdkOptionsGPU = 3;
