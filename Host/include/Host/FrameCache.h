#pragma once

#include "Media/Halcyon.h"

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <string>

namespace Host {

/// All that tells one frame from another.
struct FrameKey
{
    std::uint32_t mClipIdentity = 0;
    std::uint32_t mFrameNumber = 0;
    std::uint32_t mRequestValue = 0;
    std::uint32_t mWidth = 0;
    std::uint32_t mHeight = 0;
    velamediatypes::PixelFormat mPixelFormat = {};
    CvSDKGuid mColorSpace = {};
    std::string mSettings = {};

    bool operator==(const FrameKey&) const = default;
};

/// Shares decoded frames, without copying them, until they are taken or newer ones need the room. For any thread.
class FrameCache
{
public:
    static constexpr std::size_t kDefaultByteLimit = std::size_t{1} << 30;

    explicit FrameCache(std::size_t inByteLimit = kDefaultByteLimit) : mByteLimit(inByteLimit) {}

    /// Replaces a frame of the same key. The newest frame is kept even when it is larger than the limit.
    void Add(FrameKey inKey, HC::VideoFrameRef inFrame);
    /// Waits for the frame and takes it out. Empty when the time runs out.
    HC::VideoFrameRef Take(const FrameKey& inKey, std::chrono::milliseconds inPatience = {});
    void Clear();

    std::size_t CountFrames() const;
    /// How many frames like this one the cache can hold at once; at least 1.
    std::size_t CountRoomFor(const HC::VideoFrameRef& inFrame) const;

private:
    struct Entry
    {
        FrameKey mKey;
        HC::VideoFrameRef mFrame;
        std::size_t mBytes;
    };
    using Entries = std::list<Entry>;

    Entries::iterator Find(const FrameKey& inKey);
    void MoveOut(Entries::iterator inEntry, Entries& ioRemoved);

    const std::size_t mByteLimit;
    mutable std::mutex mMutex;
    std::condition_variable mAdded;
    Entries mEntries; ///< The oldest first.
    std::size_t mBytes = 0;
};

/// The cache behind the frame-cache suite.
FrameCache& GetFrameCache();

} // namespace Host
