/*
 * Ends the process, or unloads the library, while decodes are still pending on every road.
 * OpenRoads opens a clip and an importer for each road, and InitiateAndHold queues requests until
 * a decode waits at each road's gate. The two scenarios then differ in what they tear down before
 * OpenGates lets the decodes go on. That order is the whole point: gates opened earlier would let
 * the decodes finish while everything is still there.
 */
#include "Scenarios.h"

#include "Host/AsyncImporter.h"
#include "Media/Quorra.h"
#include "Support/Frames.h"
#include "Support/Probes.h"
#include "Support/Record.h"
#include "velacore/Immortal.h"

#include <dlfcn.h>

#include <list>
#include <thread>

namespace Testing {
namespace {

constexpr int kRequestsPerRoad = 40;

// Decodes can still be waiting at the gates while the process takes down its static objects, and
// OpenGates itself runs at that stage, so the gates must not be among the objects destroyed.
FaultSites& GetGates()
{
    return velacore::Immortal<FaultSites>();
}

void OpenGates()
{
    for (const Road road : kRoads)
        GetGates().Release(GetDecodeSite(road));
}

/// A clip and its importer for each road.
struct OpenRoads
{
    OpenRoads(const Host::Module& inModule, const std::string& inPath)
    {
        for (const Road road : kRoads)
        {
            const CvPixelFormat format = PrepareRoad(road);
            mRequests.push_back(mClips.emplace_back(inModule, inPath).MakeRequest(0, format));
            mImporters.emplace_back(mClips.back());
        }
    }

    /// Each request has settings of its own, so that the SDK has a grade to bake for it.
    void InitiateAndHold()
    {
        for (std::size_t index = 0; const Host::AsyncImporter& importer : mImporters)
        {
            const char* site = GetDecodeSite(kRoads[index]);
            // Counted before the hold, because the site may have been passed already, as by the
            // first frame in ExitWhileDecoding. Waiting for one call more makes sure that a decode
            // of this round has arrived.
            const int calls = GetGates().Calls(site);
            GetGates().Hold(site);
            for (int count = 0; count < kRequestsPerRoad; ++count)
            {
                // Gives 3000 to 3039 kelvin, a different value for each of the 40 requests.
                Poke<float>(mRequests[index].mOptions, Record::kKelvin, 3000.0f + count);
                importer.Initiate(mRequests[index]);
            }
            if (!GetGates().WaitForCalls(site, calls + 1))
                throw std::runtime_error("No decode has started");
            ++index;
        }
    }

    std::vector<Host::FrameRequest> mRequests;
    // A list keeps its clips in place as it grows, so a clip does not move after its importer has
    // been made. The importers are declared after the clips and are thus destroyed before them.
    std::list<Host::Clip> mClips;
    std::list<Host::AsyncImporter> mImporters;
};

} // namespace

void ExitWhileDecoding(const std::string& inClipPath)
{
    const Host::Module module;
    OpenRoads roads(module, inClipPath);

    // The worst timing: the decodes go on when the static objects that the first frame has made are gone.
    std::atexit(OpenGates);
    // Has to follow std::atexit. Exit handlers and static destructors run in reverse order of
    // registration, so what this frame creates is destroyed first, and the gates open after that.
    roads.mClips.front().GetFrame(roads.mRequests.front());
    roads.InitiateAndHold();
    // Does not unwind the stack: the clips, the importers and the module are still open when the
    // process ends.
    std::exit(EXIT_SUCCESS);
}

void UnloadWhileDecoding(const std::string& inClipPath)
{
    void* const library = dlopen(Host::GetModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    const Host::Module module(reinterpret_cast<imEntry>(dlsym(library, "xImportEntry")));
    // The temporary is gone at the end of this statement, so clips and importers are closed while
    // their decodes are still held.
    OpenRoads(module, inClipPath).InitiateAndHold();
    module.Call(imShutdown);
    dlclose(library);

    // Not before dlclose: the decodes have to finish after the library has been given up.
    OpenGates();
    // Waits for the late decodes to return their memory. A frame that arrives in the cache keeps
    // its block in use, so the cache is emptied in each round.
    while (QR_CountBlocksInUse() > 0)
    {
        std::this_thread::yield();
        Host::GetFrameCache().Clear();
    }
    // Leaves without destroying the module object, whose entry point came from the library closed
    // above.
    std::exit(EXIT_SUCCESS);
}

} // namespace Testing
