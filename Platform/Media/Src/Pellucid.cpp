#include "Media/Pellucid.h"

#include "Media/Quorra.h"
#include "velacore/FaultInjection.h"

#include <limits>

using namespace velacore;

namespace PD {
namespace {

class CustomFrame : public HC::IVideoFrame, public IVideoFrameMemoryAccess
{
public:
    CustomFrame(const HC::FrameDescription& inDescription, std::size_t inBytes)
        : mDescription(inDescription), mBlock(inBytes), mBytes(inBytes)
    {
    }

    const HC::FrameDescription& GetDescription() const override { return mDescription; }
    std::byte* GetMemory() const override { return mBlock.Get(); }
    std::size_t GetMemorySize() const override { return mBytes; }

private:
    HC::FrameDescription mDescription;
    QR_TransientBlock mBlock;
    std::size_t mBytes;
};

class PixelFrame final : public CustomFrame, public IVideoFrame2DPixelMemoryAccess
{
public:
    using CustomFrame::CustomFrame;

    std::int32_t GetRowBytes() const override
    {
        return static_cast<std::int32_t>(GetMemorySize() / GetDescription().mHeight);
    }
};

/// A Frix is the address of the first member.
struct FrixStorage
{
    FrixRecord* mRecordAddress = &mRecord;
    FrixRecord mRecord{};
    HC::VideoFrameRef mFrame;

    static FrixStorage* From(Frix inFrix) { return reinterpret_cast<FrixStorage*>(inFrix); }
};
static_assert(std::is_standard_layout_v<FrixStorage>);

template <class Frame>
Result Create(HC::VideoFrameRef& outFrame, const HC::FrameDescription& inDescription, std::size_t inBytes)
{
    if (debug::ShouldFail("media.frame"))
        return kResultOutOfMemory;

    auto frame = std::make_shared<Frame>(inDescription, inBytes);
    if (!frame->GetMemory())
        return kResultOutOfMemory;
    outFrame = std::move(frame);
    return kResultOK;
}

std::uint64_t GetBytesPerPixel(velamediatypes::PixelFormat inFormat)
{
    if (inFormat == HC::SDKToBEPixelFormat(CvPixelFormat::BGRX32f))
        return 4 * sizeof(float);
    return inFormat == HC::SDKToBEPixelFormat(CvPixelFormat::BGRX8u) ? 4 : 0;
}

} // namespace

Result CreateVideoFrame(HC::VideoFrameRef& outFrame, const HC::FrameDescription& inDescription)
{
    const std::uint64_t rowBytes = GetBytesPerPixel(inDescription.mPixelFormat) * inDescription.mWidth;
    if (rowBytes == 0 || inDescription.mHeight > std::numeric_limits<std::int32_t>::max() / rowBytes)
        return kResultRefused;
    return Create<PixelFrame>(outFrame, inDescription, rowBytes * inDescription.mHeight);
}

Result CreateCustomVideoFrame(HC::VideoFrameRef& outFrame, const HC::FrameDescription& inDescription,
                              std::int32_t inBytes)
{
    return inBytes > 0 ? Create<CustomFrame>(outFrame, inDescription, inBytes) : kResultRefused;
}

Frix NewFrixFromVideoFrame(const HC::VideoFrameRef& inFrame)
{
    const auto memory = QueryInterface<IVideoFrameMemoryAccess>(inFrame);
    if (!memory || debug::ShouldFail("media.frix"))
        return nullptr;

    const auto rows = QueryInterface<IVideoFrame2DPixelMemoryAccess>(inFrame);
    auto* storage = new FrixStorage;
    storage->mFrame = inFrame;
    storage->mRecord.mWidth = static_cast<std::int32_t>(inFrame->GetDescription().mWidth);
    storage->mRecord.mHeight = static_cast<std::int32_t>(inFrame->GetDescription().mHeight);
    storage->mRecord.mRowBytes = rows ? rows->GetRowBytes() : 0;
    storage->mRecord.mPixels = memory->GetMemory();
    return &storage->mRecordAddress;
}

HC::VideoFrameRef GetVideoFrameFromFrix(Frix inFrix)
{
    return inFrix ? FrixStorage::From(inFrix)->mFrame : nullptr;
}

void DisposeFrix(Frix inFrix)
{
    delete FrixStorage::From(inFrix);
}

} // namespace PD
