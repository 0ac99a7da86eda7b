/*
 * Turns the command line into Arguments. Each Add function declares subcommands with CLI11, and
 * the callbacks given to the library write straight into the caller's Arguments while it parses. A
 * chosen command is only recorded there as a function pointer; running it is left to the caller.
 * The values that Arguments holds at declaration appear in the help as defaults, so they must be
 * set before ParseCommandLine is called.
 */
#include "Commands.h"
#include "PixelFormatNames.h"
#include "Reporting.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace Host {
namespace {

// Returned for every mistake in the command line, in place of the library's various codes.
constexpr int kExitUsage = 2;

/// Decimal digits only. The library's own reading would take frame 010 for frame 8.
std::uint32_t ParseNumber(const std::string& inOption, const std::string& inText)
{
    std::uint32_t number = 0;
    const char* const end = inText.data() + inText.size();
    const std::from_chars_result result = std::from_chars(inText.data(), end, number);
    // An empty text or 4294967296 sets the error code; "12x" stops before the end. A sign or a
    // leading space is refused as well, since from_chars skips neither.
    if (result.ec != std::errc() || result.ptr != end)
        throw CLI::ValidationError(inOption, '"' + inText + "\" is not a whole number in range");
    return number;
}

// Splits at the first separator only, so "a=b=c" gives "a" and "b=c". The first part cannot be
// empty but the second can: "key=" is a valid metadata item, while for a pair of numbers
// ParseNumber refuses the empty half.
std::pair<std::string, std::string> Split(const std::string& inOption, const std::string& inText, char inSeparator)
{
    const std::size_t at = inText.find(inSeparator);
    if (at == 0 || at == std::string::npos)
        throw CLI::ValidationError(inOption,
                                   '"' + inText + "\" is not two values with " + inSeparator + " between them");
    return {inText.substr(0, at), inText.substr(at + 1)};
}

/// Declares one command, and puts what the user gives it into the arguments.
class Command
{
public:
    /// With the options that may stand before a command as well as after it.
    Command(CLI::App& ioApp, Arguments& ioArguments) : mApp(ioApp), mArguments(ioArguments)
    {
        // The check stops at INT32_MAX, though ParseNumber would take twice that. Its empty
        // description keeps the range out of the help.
        AddNumber("--trace", mArguments.mTraceLevel, "Print traces up to this level to stderr; 10 is all")
            ->type_name("LEVEL")
            ->check(CLI::Range(0, INT32_MAX).description(""));
    }

    // Adds a subcommand to the parent, which owns it, and delegates so that the subcommand gets
    // the common options too.
    Command(CLI::App& ioParent, Arguments& ioArguments, const char* inName, void (*inRun)(const Arguments&),
            const char* inHelp)
        : Command(*ioParent.add_subcommand(inName, inHelp), ioArguments)
    {
        // Captures the arguments and not this: the Command is gone by the time the library parses,
        // whereas the caller's arguments are still there.
        mApp.callback([&ioArguments, inRun] { ioArguments.mCommand = inRun; });
    }

    // Reaches the library's own calls for what has no wrapper here, such as flags.
    CLI::App* operator->() { return &mApp; }

    CLI::Option* AddText(const std::string& inName, const std::function<void(const std::string&)>& inTake,
                         const std::string& inHelp)
    {
        return mApp.add_option_function<std::string>(inName, inTake, inHelp);
    }

    // The number is read now for the default in the help, and written only if the option is given.
    // It must outlive the parse, as the callback keeps a reference to it.
    CLI::Option* AddNumber(const std::string& inName, std::uint32_t& ioNumber, const std::string& inHelp)
    {
        const auto take = [inName, &ioNumber](const std::string& inText) { ioNumber = ParseNumber(inName, inText); };
        return AddText(inName, take, inHelp + " (default " + std::to_string(ioNumber) + ")")->type_name("N");
    }

    CLI::Option* AddPair(const std::string& inName, std::uint32_t& ioFirst, char inSeparator, std::uint32_t& ioSecond,
                         const std::string& inHelp)
    {
        // With 'x', "1920x1080" sets 1920 and 1080. In "1920x1080x2" the second part is "1080x2",
        // which ParseNumber refuses.
        const auto take = [inName, inSeparator, &ioFirst, &ioSecond](const std::string& inText) {
            const auto [first, second] = Split(inName, inText, inSeparator);
            ioFirst = ParseNumber(inName, first);
            ioSecond = ParseNumber(inName, second);
        };
        const std::string initial = std::to_string(ioFirst) + inSeparator + std::to_string(ioSecond);
        return AddText(inName, take, inHelp + " (default " + initial + ")");
    }

    // Path is whatever type the destination has, provided that a string can be assigned to it.
    template <class Path>
    CLI::Option* AddPath(const std::string& inName, Path& outPath, const std::string& inHelp)
    {
        const auto take = [inName, &outPath](const std::string& inText) {
            if (inText.empty())
                throw CLI::ValidationError(inName, "the path is empty");
            outPath = inText;
        };
        // A name without a dash is positional; its name already says in the help what it stands
        // for, so it gets no type.
        return AddText(inName, take, inHelp)->type_name(inName.starts_with('-') ? "FILE" : "");
    }

    void AddClip() { AddPath("CLIP", mArguments.mClip, "The clip, .vrw or .tev")->required(); }

    // Optional unless the caller adds required() to the result, as the sidecar commands do.
    CLI::Option* AddOptionsFile(const char* inHelp = "The clip's stored settings record")
    {
        return AddPath("--options", mArguments.mOptionsFile, inHelp);
    }

    void AddScale()
    {
        // The members are compared as text, before ParseNumber sees it: "02" is refused although
        // it would read as 2.
        AddNumber("--scale", mArguments.mScale, "Divide the clip's size by this")
            ->check(CLI::IsMember({"1", "2", "4", "8", "16"}));
    }

private:
    CLI::App& mApp;
    Arguments& mArguments;
};

void AddMakeClip(CLI::App& ioApp, Arguments& ioArguments)
{
    VireoSDK::ClipRecipe& recipe = ioArguments.mRecipe;
    // Receives the items of all --meta options together. Where a key is repeated, the last value
    // stays.
    const auto takeItems = [&recipe](const std::vector<std::string>& inItems) {
        for (const std::string& item : inItems)
        {
            const auto [key, value] = Split("--meta", item, '=');
            recipe.mMetadata[key] = value;
        }
    };

    Command command(ioApp, ioArguments, "make-clip", RunMakeClip, "Write a clip of the test scene");
    // The file to be written goes into mClip, the field that other commands read their clip from.
    command.AddPath("OUT", ioArguments.mClip, "The new clip, .vrw or .tev")->required();
    command.AddPair("--size", recipe.mWidth, 'x', recipe.mHeight, "From 64x64 to 8192x4320")->type_name("WxH");
    command.AddNumber("--frames", recipe.mFrames, "Number of frames");
    command.AddPair("--rate", recipe.mRateNumerator, '/', recipe.mRateDenominator, "Frames a second")
        ->type_name("NUM/DEN");
    command.AddNumber("--tracks", recipe.mTracks, "2 adds a darker exposure, for HDR")
        ->check(CLI::IsMember({"1", "2"}));
    command.AddNumber("--audio", recipe.mAudioChannels, "Number of audio channels")->type_name("CHANNELS");
    // An option that takes a vector would otherwise swallow the words after it: in "--meta a=b
    // OUT", OUT would be taken for a second item instead of the path.
    command->add_option_function<std::vector<std::string>>("--meta", takeItems, "Set a metadata item; may be repeated")
        ->type_name("KEY=VALUE")
        ->allow_extra_args(false);
}

// The Command objects here are only handles. The subcommands and options they declare belong to
// ioApp and stay after the function returns.
void AddClipCommands(CLI::App& ioApp, Arguments& ioArguments)
{
    Command info(ioApp, ioArguments, "info", RunInfo, "Show a clip's streams, formats, timecode and details");
    info.AddClip();
    info.AddOptionsFile();

    Command audio(ioApp, ioArguments, "audio", RunAudio, "Write all of a clip's audio channels to a WAV file");
    audio.AddClip();
    audio.AddPath("--out", ioArguments.mOutput, "The WAV file")->required();

    Command files(ioApp, ioArguments, "files", RunFiles, "List the files that belong to a clip");
    files.AddClip();

    Command copy(ioApp, ioArguments, "copy", RunCopy, "Copy a clip's files, and print where the copy went");
    copy.AddClip();
    copy.AddPath("FOLDER", ioArguments.mOutput, "Gets a new folder, named after the clip's own")->required();
}

void AddFrameCommands(CLI::App& ioApp, Arguments& ioArguments)
{
    Command frame(ioApp, ioArguments, "frame", RunFrame, "Develop one frame into a PNG file");
    frame.AddClip();
    frame.AddPath("--out", ioArguments.mOutput, "The PNG file")->required();
    frame.AddNumber("--frame", ioArguments.mFrame, "The frame, counted from 0");
    frame.AddScale();
    frame.AddOptionsFile();

    // Serves both as the list of names that --format accepts and as the lookup from name to
    // format.
    std::map<std::string, CvPixelFormat> formats;
    for (const auto format :
         {CvPixelFormat::BGRX8u, CvPixelFormat::BGRX32f, CvPixelFormat::RawCPU, CvPixelFormat::RawGPU})
        formats[NamePixelFormat(format)] = format;
    // Copies the map, since the local one is gone when this runs. The lookup finds its name
    // because the IsMember check comes first.
    const auto takeFormat = [&ioArguments, formats](const std::string& inName) {
        ioArguments.mPixelFormat = formats.at(inName);
    };

    Command play(ioApp, ioArguments, "play", RunPlay, "Decode every frame, reading ahead, and print the speed");
    play.AddClip();
    play.AddText("--format", takeFormat, "Pixel format (default bgrx)")
        ->type_name("NAME")
        ->check(CLI::IsMember(formats));
    play.AddScale();
    // Zero loops are refused here; ParseNumber alone would let them through.
    play.AddNumber("--loops", ioArguments.mLoops, "How often to play the clip")
        ->check(CLI::Range(1, INT32_MAX).description(""));
    play.AddOptionsFile();
}

void AddSettingsCommands(CLI::App& ioApp, Arguments& ioArguments)
{
    Command settings(ioApp, ioArguments, "settings", RunSettings, "Open the source-settings dialog");
    settings.AddClip();
    settings->add_flag("--white-balance", ioArguments.mWhiteBalance, "Only pick the white balance");
    settings.AddNumber("--skin", ioArguments.mSkin, "Skin version")->check(CLI::IsMember({"6", "7"}));
    // Runs only if the option is given, so the default named in the help rests on mSprigLayouts
    // starting out false.
    const auto takeLayouts = [&ioArguments](const std::string& inName) {
        ioArguments.mSprigLayouts = inName == "sprig";
    };
    settings.AddText("--layouts", takeLayouts, "Which copy of the layouts to read: loom or sprig (default loom)")
        ->type_name("COPY")
        ->check(CLI::IsMember({"loom", "sprig"}));
    settings.AddOptionsFile("The clip's stored settings record; OK writes it");
    settings.AddPath("--transmit", ioArguments.mTransmitFile, "A PNG file that gets each transmitted frame");

    // Not a Command, as it has nothing to run itself: exactly one of the two nested commands must
    // follow.
    CLI::App& vmd = *ioApp.add_subcommand("vmd", "Save or reload a clip's sidecar")->require_subcommand(1);
    Command save(vmd, ioArguments, "save", RunSaveSidecar, "Write the stored settings into the sidecar");
    save.AddClip();
    save.AddOptionsFile()->required();

    Command reload(vmd, ioArguments, "reload", RunReloadSidecar, "Reset the stored settings to the clip's own");
    reload.AddClip();
    reload.AddOptionsFile("The clip's stored settings record; it is written")->required();
}

/// Where no command was found, the library only says that a "subcommand" is required.
std::string DescribeMistake(const CLI::App& inApp, const CLI::ParseError& inMistake)
{
    // Has to come first: vmd itself counts as a command that was found, so the next test would
    // return the library's text.
    if (inApp.got_subcommand("vmd") && inApp.get_subcommand("vmd")->get_subcommands().empty())
        return "vmd needs \"save\" or \"reload\"";
    // The command is known, so the mistake lies in its options or values, which the library
    // describes well enough.
    if (!inApp.get_subcommands().empty())
        return inMistake.what();
    // The words that the library could not place. With "foo" alone the message names "foo"; with
    // no words at all it asks for a command.
    const std::vector<std::string> unknown = inApp.remaining();
    return unknown.empty() ? "a command is needed" : "there is no command \"" + unknown.front() + '"';
}

} // namespace

// Returns nothing if a command was chosen and is ready to run, else the exit code for the process.
// After a mistake the arguments may be partly filled, so they are of use only in the first case.
std::optional<int> ParseCommandLine(int inCount, const char* const* inWords, Arguments& outArguments)
{
    CLI::App app("A stand-in host that runs the Kestrel importer.", "kestrel-host");
    // A passing handle that gives the program itself the common options, so --trace may also stand
    // before the command.
    Command(app, outArguments)->require_subcommand(1);
    AddMakeClip(app, outArguments);
    AddClipCommands(app, outArguments);
    AddFrameCommands(app, outArguments);
    AddSettingsCommands(app, outArguments);

    try
    {
        app.parse(inCount, inWords);
        return std::nullopt;
    }
    catch (const CLI::Success& help)
    {
        // A request for help arrives as an exception too. Success derives from ParseError, so its
        // handler must stand before the other, or help would be reported as a mistake. exit prints
        // the text and returns 0.
        return app.exit(help);
    }
    catch (const CLI::ParseError& mistake)
    {
        // Printed here and not through app.exit, which would add the library's own wording.
        PrintError(DescribeMistake(app, mistake) + "; see --help");
        return kExitUsage;
    }
}

} // namespace Host
