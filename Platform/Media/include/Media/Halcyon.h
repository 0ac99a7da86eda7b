#pragma once

#include "HostApi/Types.h"
#include "Media/MediaTypes.h"
#include "velacore/References.h"

namespace HC {

/// There is no GPU here; KESTREL_GPU=1 in the environment makes the host report one.
bool IsGPUAccelerationAvailable();

/// All bits are 0 for a format that the host does not know.
velamediatypes::PixelFormat SDKToBEPixelFormat(CvPixelFormat inFormat);

namespace ColorSpaces {
velamediatypes::ColorSpace OR709();
}

velamediatypes::ColorSpace VELAColorSpaceFromSEIColorCodes2(const cvSEIColorCodesRec2& inCodes);
CvSDKGuid VELAColorSpaceToCvSDKColorSpaceID(const velamediatypes::ColorSpace& inColorSpace);
/// False, with the output untouched, for an identifier that names no colour space.
bool CvSDKColorSpaceIDtoVELAColorSpace(const CvSDKGuid& inID, velamediatypes::ColorSpace& outColorSpace);

struct FrameDescription
{
    velamediatypes::PixelFormat mPixelFormat;
    std::uint32_t mWidth = 0;
    std::uint32_t mHeight = 0;
    velamediatypes::PixelAspectRatio mPixelAspect;
    velamediatypes::ColorSpace mColorSpace;
};

/// Its memory is reached through the interfaces of PD.
class IVideoFrame
{
public:
    virtual ~IVideoFrame() = default;
    virtual const FrameDescription& GetDescription() const = 0;
};
using VideoFrameRef = velacore::classref::InterfaceRef<IVideoFrame>;

} // namespace HC

namespace AR {

/// Readies the host's own development of raw frames on the GPU, once.
void InstantiateVireoSupport();

} // namespace AR
