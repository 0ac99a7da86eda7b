#include "Host/Playback.h"

#include "Host/AsyncImporter.h"
#include "velacore/Threads.h"

#include <algorithm>
#include <atomic>

namespace Host {
namespace {

/// One frame in work and one waiting, so that no core idles while the oldest frame is taken.
constexpr std::size_t kFramesAheadPerCore = 2;

/// Every loop of every playback asks with a request value of its own. The importer may hold a request as pending for
/// a moment after its frame was taken, and would not decode an equal one.
std::atomic<std::uint32_t> gNextRequestValue{0};

std::size_t ChooseReadAhead(const HC::VideoFrameRef& inFrame)
{
    return std::min(kFramesAheadPerCore * velacore::threads::CountUsableCores(), GetFrameCache().CountRoomFor(inFrame));
}

/// The requests of a playback, by their position in it.
class Sequence
{
public:
    Sequence(const Clip& inClip, const Playback& inPlayback)
        : mRequest(inClip.MakeRequest(0, inPlayback.mPixelFormat, inPlayback.mScale)),
          mFramesPerLoop(inClip.GetFrameCount()), mLength(mFramesPerLoop * inPlayback.mLoops),
          mFirstRequestValue(gNextRequestValue.fetch_add(inPlayback.mLoops))
    {
    }

    std::uint64_t GetLength() const { return mLength; }

    FrameRequest At(std::uint64_t inPosition) const
    {
        FrameRequest request = mRequest;
        request.mFrameNumber = static_cast<std::uint32_t>(inPosition % mFramesPerLoop);
        request.mRequestValue = static_cast<std::uint32_t>(mFirstRequestValue + inPosition / mFramesPerLoop);
        return request;
    }

private:
    FrameRequest mRequest;
    std::uint64_t mFramesPerLoop;
    std::uint64_t mLength;
    std::uint32_t mFirstRequestValue;
};

[[noreturn]] void ThrowFor(const FrameRequest& inRequest, const char* inWhatHappened)
{
    throw std::runtime_error("frame " + std::to_string(inRequest.mFrameNumber) + inWhatHappened);
}

} // namespace

void Play(const Clip& inClip, const Playback& inPlayback, const FrameSink& inSink)
{
    const Sequence sequence(inClip, inPlayback);
    const AsyncImporter importer(inClip);

    std::size_t readAhead = 1; // Until the first frame has shown how much room one takes.
    std::uint64_t initiated = 0;
    for (std::uint64_t position = 0; position < sequence.GetLength(); ++position)
    {
        for (; initiated < std::min(position + readAhead, sequence.GetLength()); ++initiated)
            if (const FrameRequest next = sequence.At(initiated); importer.Initiate(next) != aiDone)
                ThrowFor(next, " was refused");

        const FrameRequest request = sequence.At(position);
        const HC::VideoFrameRef frame = GetFrameCache().Take(request.AsKey(), inPlayback.mPatience);
        if (!frame)
            ThrowFor(request, " never arrived");
        if (position == 0)
            readAhead = ChooseReadAhead(frame);
        inSink(frame);
    }
}

} // namespace Host
