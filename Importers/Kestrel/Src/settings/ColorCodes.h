#pragma once

#include "HostApi/Types.h"

#include <optional>

namespace Kestrel {

/// The host's description of frames developed to this colour space and gamma curve.
cvSEIColorCodesRec2 MakeSEIColorCodes(std::int32_t inColorSpace, std::int32_t inGammaCurve, CvPixelFormat inFormat);

/// One of the four descriptions that the importer offers; nothing past them.
std::optional<cvSEIColorCodesRec2> GetOfferedColorCodes(std::int32_t inIndex);

} // namespace Kestrel
