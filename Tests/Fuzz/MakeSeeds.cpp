// make-seeds FOLDER: writes sound inputs for each fuzz target into a subfolder of its name.

#include "Harness.h"
#include "Support/Bytes.h"
#include "UIStateFile.h"

#include <iostream>

using namespace Fuzzing;
using namespace KestrelClient;
using Kestrel::ImportOptions;
using Testing::AsBytes;

namespace {

using Seeds = std::vector<std::string>;

// Changes just the version number and the length. The fields stay at their present offsets, and a
// size beyond the present record is filled up with zero bytes.
std::string AsVersion(const ImportOptions& inOptions, std::int32_t inVersion, std::size_t inSize)
{
    std::string record(AsBytes(inOptions));
    Testing::Poke<std::int32_t>(record, offsetof(ImportOptions, mVersion), inVersion);
    record.resize(inSize);
    return record;
}

/// With the stages of development on that are off by default.
ImportOptions Grade(ImportOptions inOptions)
{
    inOptions.mImageSettings.mCDLEnabled = 1;
    inOptions.mImageSettings.mLutEnabled = 1;
    inOptions.mImageSettings.mLutHandle = 2;
    inOptions.mImageSettings.mChromaDenoise = 3;
    inOptions.mImageSettings.mOLPFCompensation = 1;
    inOptions.mLutPath.SetPath(kSidecarLutPath);
    inOptions.mHDRMode = kHDRSmoothMotion;
    return inOptions;
}

// Answers 32 records: for the plain and the graded options, 13 pairs of old version and size and 3
// colour versions of the current record.
Seeds MakeRecords(const ImportOptions& inDefaults)
{
    // Versions 22 and 23 stand here with two sizes each, so a version alone does not tell how long
    // its record is.
    constexpr std::pair<std::int32_t, std::size_t> kOldVersionsAndSizes[] = {
        {13, 253}, {14, 265}, {15, 421},  {16, 427},  {17, 431},  {18, 435}, {19, 439},
        {20, 447}, {22, 519}, {22, 4615}, {23, 4615}, {23, 1551}, {24, 1543}};

    Seeds seeds;
    for (ImportOptions options : {inDefaults, Grade(inDefaults)})
    {
        for (const auto& [version, size] : kOldVersionsAndSizes)
            seeds.push_back(AsVersion(options, version, size));
        // Comes after the old versions, which thereby keep the colour version that the options
        // came with.
        for (const ColorVersion version : {kColorVersion1, kColorVersion2, kColorVersionVPP2})
        {
            options.mImageSettings.mColorVersion = version;
            seeds.emplace_back(AsBytes(options));
        }
    }
    return seeds;
}

Seeds MakeDialogFiles(const ImportOptions& inDefaults)
{
    // A preset file is the six letters, four bytes of file version and then the record. With the
    // 125 bytes used for file version 1 that makes 135.
    const auto preset = [](std::uint32_t inFileVersion, std::string_view inRecord) {
        return std::string("QUILLS").append(AsBytes(inFileVersion)).append(inRecord);
    };
    return {preset(2, AsBytes(inDefaults)), preset(2, AsBytes(Grade(inDefaults))),
            preset(1, AsVersion(inDefaults, 13, 125)), preset(1, AsVersion(inDefaults, 14, 125)),
            std::string(AsBytes(Kestrel::Dialog::UIStateFile()))};
}

// Answers three sidecars written by hand and two saved by the importer. The path must be that of
// the clip's own sidecar, since the save command is given none.
Seeds MakeSidecars(Host::Clip& ioClip, const std::string& inSidecarPath)
{
    // The third names the LUT through an entity, which a parser that expands it reads as
    // "./look.cube".
    Seeds seeds = {"<vmd/>", Testing::SidecarNaming(kLutName),
                   "<!DOCTYPE vmd SYSTEM \"vmd.dtd\" [<!ENTITY name \"look\">]>" +
                       Testing::SidecarNaming("./&name;.cube")};
    const ImportOptions defaults = GetCheckedOptions(ioClip);
    for (const ImportOptions& options : {defaults, Grade(defaults)})
    {
        // Put back before each save, so that the second seed does not start from what the first
        // save left in the file.
        Testing::WriteFile(inSidecarPath, Testing::SidecarNaming(kLutName));
        ioClip.LoadOptions(AsBytes(options));
        ioClip.RunSettingsCommand(imCommandSaveSidecar);
        seeds.push_back(Testing::ReadFile(inSidecarPath));
    }
    return seeds;
}

Seeds MakeClips()
{
    // The start of a clip is enough, because the clip target repeats its input until the frames
    // are filled.
    constexpr std::size_t kHeaderAndMetadata = 1400;
    const VireoSDK::ClipRecipe recipes[] = {
        {64, 64, 2, 24000, 1001, 1, 0, {{"lut_file", kLutName}, {"reserved_clip_value", "1"}, {"cpu_only", "1"}}},
        {67, 65, 1, 60, 1, 2, 2, {{"flip_vertical", "1"}, {"color_version", "2"}}},
        {96, 64, 1, 25, 1, 1, 3, {{"audio_format", "1"}, {"vrwcode", "T-RAW"}}},
    };

    Seeds seeds;
    for (const VireoSDK::ClipRecipe& recipe : recipes)
    {
        const std::string path = GetFolder() / "seed.vrw";
        VireoSDK::MakeClip(path, recipe);
        seeds.push_back(Testing::ReadFile(path).substr(0, kHeaderAndMetadata));
    }
    return seeds;
}

void Write(const std::filesystem::path& inFolder, const Seeds& inSeeds)
{
    // Seeds are numbered from 0 by their place in the list, so a second run into the same folder
    // writes over the first.
    for (std::size_t index = 0; index < inSeeds.size(); ++index)
        Testing::WriteFile(inFolder / ("seed-" + std::to_string(index)), inSeeds[index]);
}

} // namespace

int main(int inCount, char** inWords)
{
    if (inCount != 2)
    {
        std::cerr << "usage: make-seeds FOLDER\n";
        return EXIT_FAILURE;
    }
    const std::filesystem::path folder = inWords[1];

    // Two tracks, like the clip that the sidecar target opens.
    Host::Clip clip(GetModule(), MakeTinyClip("clip.vrw", 2));
    // Read before MakeSidecars loads other options into the same clip.
    const ImportOptions defaults = GetCheckedOptions(clip);
    Write(folder / "record", MakeRecords(defaults));
    Write(folder / "dialog-files", MakeDialogFiles(defaults));
    Write(folder / "sidecar", MakeSidecars(clip, GetFolder() / "clip.vmd"));
    Write(folder / "clip", MakeClips());
}
