#include "Media/Halcyon.h"

#include "Media/StaticPlugins.h"
#include "velacore/Diagnostics.h"

#include <bit>

using velamediatypes::ColorSpace;
using velamediatypes::PixelFormat;

namespace HC {
namespace {

/// What a CvSDKGuid holds.
struct ColorSpaceID
{
    static constexpr std::uint64_t kTag = 0x4543415053524C43;

    std::uint64_t mTag;
    ColorSpace mColorSpace;
};

} // namespace

bool IsGPUAccelerationAvailable()
{
    const char* setting = std::getenv("KESTREL_GPU");
    return setting && std::string_view(setting) == "1";
}

PixelFormat SDKToBEPixelFormat(CvPixelFormat inFormat)
{
    constexpr std::uint32_t kDepthCodeFloat = 5;
    constexpr std::uint32_t kMadeForGPUBit = 1u << 8;

    switch (inFormat)
    {
    case CvPixelFormat::BGRX8u:
        return {PixelFormat::kLayoutInterleaved};
    case CvPixelFormat::BGRX32f:
        return {PixelFormat::kLayoutInterleaved | kDepthCodeFloat << PixelFormat::kDepthCodeShift};
    case CvPixelFormat::RawCPU:
        return {PixelFormat::kLayoutCustom};
    case CvPixelFormat::RawGPU:
        return {PixelFormat::kLayoutCustom | kMadeForGPUBit};
    default:
        return {};
    }
}

ColorSpace ColorSpaces::OR709()
{
    return {kSEICodeRec709, kSEICodeRec709};
}

ColorSpace VELAColorSpaceFromSEIColorCodes2(const cvSEIColorCodesRec2& inCodes)
{
    return {inCodes.mPrimaries, inCodes.mTransfer};
}

CvSDKGuid VELAColorSpaceToCvSDKColorSpaceID(const ColorSpace& inColorSpace)
{
    return std::bit_cast<CvSDKGuid>(ColorSpaceID{ColorSpaceID::kTag, inColorSpace});
}

bool CvSDKColorSpaceIDtoVELAColorSpace(const CvSDKGuid& inID, ColorSpace& outColorSpace)
{
    const auto id = std::bit_cast<ColorSpaceID>(inID);
    if (id.mTag != ColorSpaceID::kTag)
        return false;
    outColorSpace = id.mColorSpace;
    return true;
}

void RegisterStaticPlugin(PluginType inType, std::string_view inName, const PluginEntryTable& inEntries,
                          std::string_view inBuildDate, std::string_view inBuildTime)
{
    VELA_TRACE("Halcyon", 6,
               "Static plug-in " << inName << " of kind " << static_cast<int>(inType) << ", entry "
                                 << inEntries.front().mName << ", built " << inBuildDate << ' ' << inBuildTime);
}

} // namespace HC

void AR::InstantiateVireoSupport()
{
    static std::atomic_flag sInstantiated;
    if (!sInstantiated.test_and_set())
        VELA_TRACE("Ardent", 6, "GPU support for raw frames requested");
}
