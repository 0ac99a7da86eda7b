#pragma once

#include "Host/Clip.h"
#include "VireoSDK/Clip.h"

/// The clip that is measured, open both through the plug-in and directly in the SDK.
struct Subject
{
    explicit Subject(const std::string& inPath) : mClip(mModule, inPath), mBareClip(inPath.c_str()) {}

    Host::XercesScope mXerces;
    Host::Module mModule;
    Host::Clip mClip;
    VireoSDK::Clip mBareClip;
};

/// The loops of the clip in a pass of developed frames, which the memory's limit is measured against too.
inline constexpr std::uint32_t kDevelopedLoops = 20;

/// There while the benchmarks run.
Subject& GetSubject();

/// A bare decode of 8-bit pixels into a buffer that is used again and again.
class BareDeveloper
{
public:
    BareDeveloper(SdkDecodeMode inMode, std::uint64_t inDivisor)
        : mMode(inMode), mPixels((mClip.GetWidth() / inDivisor) * (mClip.GetHeight() / inDivisor))
    {
        mClip.GetDefaultSettings(mSettings);
    }

    void Develop(std::uint64_t inFrame)
    {
        const SdkDecodeJob job{.mMode = mMode,
                               .mBuffer = mPixels.data(),
                               .mBufferSize = mPixels.size() * sizeof mPixels[0],
                               .mSettings = &mSettings};
        VELA_THROW_IF(mClip.DecodeVideoFrame(inFrame % mClip.GetFrameCount(), job) != VireoSDK::kStatusOK,
                      "The bare decode failed");
    }

    SdkImageProcessingSettings mSettings;

private:
    const VireoSDK::Clip& mClip = GetSubject().mBareClip;
    SdkDecodeMode mMode;
    std::vector<std::uint32_t> mPixels;
};
