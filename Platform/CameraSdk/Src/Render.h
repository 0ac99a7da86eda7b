#pragma once

#include "Grade.h"
#include "Planes.h"
#include "VireoSDK/Clip.h"

namespace VireoSDK {

/// 0 for an unknown type.
std::size_t GetBytesPerPixel(SdkPixelType inType);

/// Grades a row of balanced light, using it up, and writes exactly `inWidth` pixels at any alignment.
void RenderRow(PixelRow ioRow, int inWidth, const Grade& inGrade, SdkPixelType inType, std::byte* outPixels);

} // namespace VireoSDK
