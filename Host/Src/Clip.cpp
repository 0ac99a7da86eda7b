// Opening a clip, and what the importer tells of it.

#include "Host/Clip.h"

#include "Expect.h"
#include "velacore/Strings.h"

#include <atomic>

namespace Host {
namespace {

constexpr std::uint32_t kVideoStream = 0;
// Audio channel 0 is stream 1, channel 2 is stream 3.
constexpr std::uint32_t kFirstAudioStream = 1;

// Shared by all clips and raised before use, so the first clip gets 1. It is atomic so that clips
// opened on different threads get different identities.
std::atomic<std::uint32_t> gLastIdentity{0};

} // namespace

Clip::Instance::Instance(const Module& inModule, const std::u16string& inPath, std::uint32_t inIdentity)
    : mModule(inModule)
{
    imFileAccessRec8 access{};
    imOpenClipRec record{};
    record.mPath = inPath.c_str();
    record.mClipIdentity = static_cast<std::int32_t>(inIdentity);
    // A failure throws out of the constructor, so the destructor does not run and nothing is
    // closed that was never opened.
    Expect(mModule.Call(imOpenClip, &access, &record), imDone, "cannot open the clip");
    mPointer = record.mInstance;
}

Clip::Instance::~Instance()
{
    // Decoders go first, since this call still needs the instance that the next one closes.
    mModule.Call(imReleaseDecoders, nullptr, mPointer);
    mModule.Call(imCloseInstance, nullptr, mPointer);
}

// mInstance is built from mPath and mIdentity, so both have to be declared before it in the class.
Clip::Clip(const Module& inModule, const std::string& inPath, std::string_view inStoredOptions)
    : mModule(inModule), mPath(velacore::UTF8ToUTF16(inPath)), mIdentity(++gLastIdentity),
      mInstance(inModule, mPath, mIdentity)
{
    LoadOptions(inStoredOptions);
}

int Clip::Call(imSelector inSelector, void* ioRecord) const
{
    imFileAccessRec8 access = {.mFileReference = 1};
    return mModule.Call(inSelector, &access, ioRecord);
}

bool Clip::QueryStream(std::uint32_t inIndex, imStreamInfoRec& outStream)
{
    imStreamInfoRec record{};
    record.mInstance = GetInstance();
    record.mStreamIndex = inIndex;
    record.mOptions = mOptions.release(); // The importer may dispose it and give another.
    const int result = Call(imGetInfo9, &record);
    // Ownership comes back before the result is checked; otherwise a failure would throw and lose
    // the block.
    mOptions.reset(record.mOptions);

    // Two answers are good: imDone for the last stream and imStreamFollows when the next index can
    // be asked for.
    if (result != imStreamFollows)
        Expect(result, imDone, "cannot read the clip's streams");
    outStream = record;
    return result == imStreamFollows;
}

void Clip::LoadOptions(std::string_view inStoredOptions)
{
    mOptions = MakeBlock(inStoredOptions);
    // One query does two jobs: it fills the video record under the new options and tells whether
    // there is audio at all.
    mHasAudio = QueryStream(kVideoStream, mVideoStream);
}

std::uint32_t Clip::GetFrameCount() const
{
    // The duration counts in steps of one denominator per frame: at 30000/1001, a duration of
    // 300300 is 300 frames.
    return mVideoStream.mDuration / mVideoStream.mFrameRateDenominator;
}

std::vector<imStreamInfoRec> Clip::ListAudioStreams()
{
    std::vector<imStreamInfoRec> streams;
    for (bool follows = mHasAudio; follows;)
    {
        // The index is taken before the list grows, so the first round asks for stream 1 and the
        // next for stream 2.
        const auto index = static_cast<std::uint32_t>(kFirstAudioStream + streams.size());
        follows = QueryStream(index, streams.emplace_back());
    }
    return streams;
}

void Clip::ReadAudio(std::uint32_t inChannel, std::int64_t inStart, std::span<float> outSamples)
{
    // An instance reads the stream that it was last asked about.
    imStreamInfoRec stream;
    // Called for its effect on the instance; the record it fills is not used.
    QueryStream(kFirstAudioStream + inChannel, stream);

    // The record takes a pointer to a list of buffers, and this one pointer is a list of length
    // one.
    float* buffer = outSamples.data();
    imAudioRec record = {inStart, static_cast<std::uint32_t>(outSamples.size()), &buffer, GetInstance()};
    Expect(Call(imReadAudio, &record), imDone, "cannot read the audio");
}

imTimecodeRec Clip::GetTimecode() const
{
    imTimecodeRec record{};
    record.mInstance = GetInstance();
    record.mOptions = mOptions.get();
    Expect(Call(imGetTimecodeInfo, &record), imDone, "cannot read the timecode");
    return record;
}

std::string Clip::GetDetails() const
{
    imDetailsRec record{};
    record.mInstance = GetInstance();
    const auto describe = [&] { Expect(Call(imDescribeClip, &record), imDone, "cannot read the clip's details"); };

    // The first call has no buffer and only learns the size; the second fills a buffer of that
    // size.
    describe();
    std::string buffer(record.mBufferSize, '\0');
    record.mBuffer = buffer.data();
    describe();
    // Going through the C string cuts the text at its first zero, so no padding reaches the
    // caller.
    return buffer.c_str();
}

} // namespace Host
