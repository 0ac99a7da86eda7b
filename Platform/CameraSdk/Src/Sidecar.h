#pragma once

#include "Fields.h"
#include "VireoSDK/Clip.h"

#include <filesystem>
#include <mutex>
#include <optional>

namespace VireoSDK {

struct LutChoice
{
    std::string mPath; ///< As it was written; empty for no LUT.
    bool mEnabled = false;
};

struct HdrChoice
{
    VmdHdrChoice mKind = kVmdHdrNotSet;
    SdkHdrProcessingSettings mBlend;
    std::uint64_t mTrack = 0;
};

/// What a sidecar says. One that is missing or broken says nothing.
struct SidecarContent
{
    /// Lays the settings that it has, the LUT aside, over the given ones.
    void ApplyTo(Settings& ioSettings) const;

    std::map<std::string, std::string> mSettings;
    std::optional<LutChoice> mLut;
    HdrChoice mHdr;
};

/// The sidecar of one clip, whether or not the file exists. Any thread may use it.
class Sidecar
{
public:
    explicit Sidecar(std::filesystem::path inClipPath);

    /// The file as it is now. It is parsed again only when its bytes have changed.
    std::shared_ptr<const SidecarContent> Read() const;

    Status Write(const Settings& inSettings) const;
    Status Write(const HdrChoice& inChoice) const;

private:
    std::filesystem::path mPath;

    mutable std::mutex mMutex;
    mutable std::string mParsedBytes;
    mutable std::shared_ptr<const SidecarContent> mContent;
};

} // namespace VireoSDK
