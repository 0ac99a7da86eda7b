/*
 * Gives tests a clip to decode: the fixture starts Xerces and then the SDK, and Open writes a clip
 * from a recipe into the fixture's folder and loads it into mClip.
 */
#pragma once

#include "Support/Files.h"
#include "VireoSDK/Clip.h"
#include "VireoSDK/ClipMaker.h"

#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <array>
#include <bit>

namespace VireoSDK {

using Settings = SdkImageProcessingSettings;

// The number divides the clip's width and height, rounding down: 1001 across at 4 gives 250. Tests
// pick modes by index, so keep the order.
inline constexpr std::pair<SdkDecodeMode, std::size_t> kModes[] = {
    {SdkDecodeMode::FullPremium, 1}, {SdkDecodeMode::HalfPremium, 2}, {SdkDecodeMode::HalfGood, 2},
    {SdkDecodeMode::QuarterGood, 4}, {SdkDecodeMode::EighthGood, 8},  {SdkDecodeMode::SixteenthGood, 16}};

inline auto BytesOf(const Settings& inSettings)
{
    return std::bit_cast<std::array<unsigned char, sizeof inSettings>>(inSettings);
}

/// An initialised SDK, as a host has it, and a folder for one clip.
class SdkFixture : public testing::Test
{
protected:
    SdkFixture()
    {
        xercesc::XMLPlatformUtils::Initialize();
        SdkInitialize("", kSdkOptionsNone);
    }

    ~SdkFixture() override { xercesc::XMLPlatformUtils::Terminate(); }

    // A failed load returns from Open alone: called in SetUp it stops the test body from running,
    // but a test body that calls it runs on.
    void Open(const ClipRecipe& inRecipe)
    {
        MakeClip(mPath, inRecipe);
        ASSERT_EQ(mClip.Load(mPath.c_str()), kStatusOK);
    }

    void OpenSmall(std::map<std::string, std::string> inMetadata = {}, std::uint32_t inAudioChannels = 0)
    {
        Open({.mWidth = 64, .mHeight = 64, .mFrames = 2, .mAudioChannels = inAudioChannels, .mMetadata = inMetadata});
    }

    Settings Defaults() const
    {
        Settings settings;
        mClip.GetDefaultSettings(settings);
        return settings;
    }

    SdkLutHandle MakeLut(std::string_view inName, const std::string& inText = Testing::ConstantLut(1, 0, 0)) const
    {
        return LoadLutFile(Testing::WriteFile(mFolder / inName, inText).c_str(), 0);
    }

    // Stays ahead of the paths, which are built from it; mClip, declared last, is destroyed before
    // it.
    Testing::TemporaryFolder mFolder;
    const std::string mPath = mFolder / "A001.vrw";
    const std::string mSidecar = mFolder / "A001.vmd";
    Clip mClip;
};

} // namespace VireoSDK
