#include "Png.h"

#include "Files.h"
#include "Media/Pellucid.h"
#include "Reporting.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>

namespace Host {
namespace {

/// Qt maps a PNG's quality onto zlib's levels, 9 at 0 down to none from 90 on, and 85 is level 1: a full-size frame is
/// written about six times as fast as by default, for a file a fifth larger, so that a transmitted one keeps up with
/// a drag.
constexpr int kFastPngQuality = 85;

template <class Channel>
struct Pixel
{
    Channel mBlue, mGreen, mRed, mUnused;
};

int ToByte(std::uint8_t inChannel)
{
    return inChannel;
}

int ToByte(float inChannel)
{
    return inChannel > 0 ? qRound(std::min(inChannel, 1.0f) * UINT8_MAX) : 0;
}

template <class Channel>
QImage MakeImage(const HC::VideoFrameRef& inFrame)
{
    const HC::FrameDescription& description = inFrame->GetDescription();
    QImage image(static_cast<int>(description.mWidth), static_cast<int>(description.mHeight), QImage::Format_RGB32);

    const std::byte* row = PD::QueryInterface<PD::IVideoFrameMemoryAccess>(inFrame)->GetMemory();
    const std::int32_t rowBytes = PD::QueryInterface<PD::IVideoFrame2DPixelMemoryAccess>(inFrame)->GetRowBytes();
    for (int y = image.height() - 1; y >= 0; --y, row += rowBytes) // Frames are stored bottom row first.
    {
        const auto* pixels = reinterpret_cast<const Pixel<Channel>*>(row);
        std::transform(pixels, pixels + image.width(), reinterpret_cast<QRgb*>(image.scanLine(y)),
                       [](Pixel<Channel> in) { return qRgb(ToByte(in.mRed), ToByte(in.mGreen), ToByte(in.mBlue)); });
    }
    return image;
}

} // namespace

void WritePng(const std::string& inPath, const HC::VideoFrameRef& inFrame)
{
    const bool hasFloats = inFrame->GetDescription().mPixelFormat == HC::SDKToBEPixelFormat(CvPixelFormat::BGRX32f);
    const QImage image = hasFloats ? MakeImage<float>(inFrame) : MakeImage<std::uint8_t>(inFrame);

    QBuffer png;
    if (!image.save(&png, "PNG", kFastPngQuality))
        throw FileError(inPath, "cannot encode the picture");
    WriteWholeFile(inPath, {png.data().constData(), static_cast<std::size_t>(png.size())});
}

} // namespace Host
