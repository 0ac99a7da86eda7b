// kestrel-open-close CLIP COUNT: opens the clip, decodes a raw frame and closes it, again and again.
// It prints how many threads and file handles the process is left with.

#include "Host/Clip.h"
#include "Host/FrameCache.h"
#include "velacore/Threads.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::ptrdiff_t CountEntries(const char* inFolder)
{
    return std::distance(fs::directory_iterator(inFolder), {});
}

} // namespace

int main(int inCount, char** inWords)
{
    if (inCount != 3)
    {
        std::fputs("Usage: kestrel-open-close CLIP COUNT\n", stderr);
        return EXIT_FAILURE;
    }

    const Host::XercesScope xerces;
    const Host::Module importer;
    for (int left = std::stoi(inWords[2]); left > 0; --left)
    {
        {
            const Host::Clip clip(importer, fs::absolute(inWords[1]));
            clip.GetFrame(clip.MakeRequest(0, CvPixelFormat::RawCPU));
        }
        velacore::threads::WaitUntilIdle();
        Host::GetFrameCache().Clear();
    }
    std::printf("%td threads, %td file handles\n", CountEntries("/proc/self/task"), CountEntries("/proc/self/fd"));
}
