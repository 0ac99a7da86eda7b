/*
 * Runs the module through a full life with one chosen call failing, and prints what each step
 * gave. A hook counts the fallible calls and brings about the fault when the count reaches the
 * given number; UseClip then takes each road through its steps, and Step turns each result into a
 * line of output. Number 0 matches no call, which gives a life without a fault, whose last line
 * tells how many calls there are to choose from.
 */
#include "Scenarios.h"

#include "Host/AsyncImporter.h"
#include "Media/Quorra.h"
#include "Support/Frames.h"
#include "Support/PluginTest.h"
#include "Support/Probes.h"
#include "Support/Record.h"
#include "velacore/FaultInjection.h"

#include <iostream>

namespace Testing {
namespace {

// Atomic because decodes reach fault sites on threads of their own.
std::atomic<int> gCalls = 0;

// Sets the hook that makes one call go wrong: it returns true to have the call fail, or throws
// std::bad_alloc in its place.
void InjectFault(int inFaultyCall, bool inThrow)
{
    velacore::debug::SetFaultHook([=](std::string_view inSite) {
        // The host's suites are C functions, which never throw. "host.suite" stands for the sites of single suites.
        if (inSite.starts_with(inThrow ? "host." : "host.suite:") || ++gCalls != inFaultyCall)
            return false;
        std::cerr << "The fault is at " << inSite << '\n';
        if (inThrow)
            throw std::bad_alloc();
        return true;
    });
}

// Runs one step and prints a digest of its product, or the result code if it failed. A failure
// ends here and does not stop the life; the return value tells the caller whether later steps have
// something to work on.
bool Step(const std::string& inName, const std::function<std::string()>& inWork)
{
    std::string product;
    const int result = ResultOf([&] { product = inWork(); });
    if (result == imDone)
        std::cout << inName << ": " << std::hash<std::string>()(product) << '\n';
    else
        std::cout << inName << ": error " << result << '\n';
    return result == imDone;
}

/// A user's white balance in a record of an older version, which has to move to a new block.
void MigrateRecord(Host::Clip& ioClip)
{
    std::string stored = ioClip.GetOptions();
    Poke<int>(stored, Record::kVersion, 23);
    Poke<float>(stored, Record::kKelvin, 3200);

    const auto load = [&](const std::string& inRecord) {
        ioClip.LoadOptions(inRecord);
        return ioClip.GetOptions();
    };
    Step("migration", [&] { return load(stored); });
    // Loads the migrated record once more, so that the white balance printed has also been through
    // a load that needs no migration.
    std::cout << "kelvin: " << Peek<float>(load(ioClip.GetOptions()), Record::kKelvin) << '\n';
}

// Requests a frame ahead of time and gives its bytes. A refusal, a request that never ends and a
// frame that does not arrive are three different errors.
std::string ReadAhead(const Host::Clip& inClip, const Host::FrameRequest& inRequest)
{
    const DiagnosticLog log;
    const Host::AsyncImporter importer(inClip);
    if (const int result = importer.Initiate(inRequest); result != aiDone)
        throw Host::SelectorError("refused", result);
    // Waits for the line that is logged when a request is cleaned up. That only says the request
    // is over; whether it gave a frame shows in the cache.
    if (!log.WaitFor("Auto-cleaned"))
        throw std::runtime_error("The request stays pending");

    const HC::VideoFrameRef frame = Host::GetFrameCache().Take(inRequest.AsKey());
    if (!frame)
        throw Host::SelectorError("never arrived", imFailed);
    return BytesOf(frame);
}

std::string ReadAudio(Host::Clip& ioClip)
{
    std::array<float, 100> samples{};
    ioClip.ReadAudio(1, 0, samples);
    return std::string(AsBytes(samples));
}

// Joins the names and contents of everything in the folder of the copy, so a file that is missing
// or differs changes the digest.
std::string Copy(const Host::Clip& inClip)
{
    const TemporaryFolder folder;
    const std::filesystem::path path = inClip.ChooseCopyPath(folder / "clip.vrw");
    inClip.CopyTo(path, [](double) { return true; });

    std::string files;
    for (const std::string& name : ListFolder(path.parent_path()))
        files += name + ReadFile(path.parent_path() / name);
    return files;
}

void UseClip(const Host::Module& inModule, const std::string& inPath, Road inRoad)
{
    const std::string road = testing::PrintToString(inRoad);
    const CvPixelFormat format = PrepareRoad(inRoad);
    std::optional<Host::Clip> clip;
    // The clip is made inside the step, so that a failure to open is reported like others, but
    // kept outside it for the steps that follow. Without a clip, the road's other lines are left
    // out.
    if (!Step(road + " open", [&] { return clip.emplace(inModule, inPath).GetOptions(); }))
        return;

    // The names of these steps carry no road. Run for a single road, they appear once in the
    // output, where a reader that files outcomes by name would otherwise overwrite them.
    if (inRoad == Road::Legacy)
    {
        MigrateRecord(*clip);
        Step("details", [&] { return clip->GetDetails(); });
        Step("audio", [&] { return ReadAudio(*clip); });
        Step("files", [&] { return testing::PrintToString(clip->ListFiles()); });
        Step("copy", [&] { return Copy(*clip); });
    }
    Step(road + " frame", [&] { return BytesOf(clip->GetFrame(clip->MakeRequest(0, format))); });
    Step(road + " read-ahead", [&] { return ReadAhead(*clip, clip->MakeRequest(1, format)); });
}

} // namespace

void LiveWithFault(const std::string& inClipPath, int inFaultyCall, bool inThrow)
{
    // Comes before the module is made, so that the calls of its start are counted as well.
    InjectFault(inFaultyCall, inThrow);
    {
        const Host::Module module;
        for (const Road road : kRoads)
            UseClip(module, inClipPath, road);
    }
    // Counted after the block above has closed the module, when nothing should be held any more:
    // host blocks and Quorra blocks together.
    std::cout << "leaks: " << Host::CountLiveBlocks() + QR_CountBlocksInUse() << '\n';
    std::cout << "calls: " << gCalls << '\n';
}

} // namespace Testing
