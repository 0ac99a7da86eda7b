/*
 * Tests selector 59, which lists the files that belong to a clip: the sidecar, the clip itself and
 * the LUT that the sidecar names. Helpers build sidecar XML of many shapes, from well-formed to
 * cut short or excessive, and the tests compare the resulting list with what should be read from
 * it. Later tests call the selector with their own string arrays and count, to see where it writes
 * and how it passes on a failure of the host's strings.
 */
#include "SelectorTest.h"

#include "Host/Suites.h"
#include "HostApi/FileRecords.h"
#include "velacore/FaultInjection.h"

#include <fcntl.h>
#include <unistd.h>

namespace Testing {
namespace {

using testing::UnorderedElementsAre;

std::string SidecarWithModules(const std::string& inModules)
{
    // The XML comment and the blanks put nodes that are not elements between the tags, so a reader
    // that takes the first child as it comes would miss the look.
    return "<vmd>\n<!-- a look --> <looks2><looklist><look><lookmodules>" + inModules +
           "</lookmodules></look></looklist></looks2></vmd>";
}

std::string Module(const std::string& inName, const std::string& inLut)
{
    // The LUT's element is not the first child of its module and has to be found by name.
    return "<module name='" + inName + "'><other/> <creative3dlut lut_path='" + inLut + "'/></module>";
}

/// Validating against this document type would overflow the stack, and building its model costs 200 MB.
std::string HugeContentModel()
{
    // One a and 500,000 further ones make 500,001 children in a single declaration of about a
    // megabyte.
    std::string children = "a";
    for (int child = 0; child < 500'000; ++child)
        children += ",a";
    return "<!DOCTYPE vmd [<!ELEMENT vmd (" + children + ")>]>";
}

class FileList : public SelectorTest
{
protected:
    // Calls the module directly, so a test can choose the path, the count and the strings to be
    // filled, and sees the raw result.
    int Fill(const Host::Clip& inClip, const std::string& inPath, std::uint32_t inCount, Host::Strings& outFiles)
    {
        Host::Strings path({velacore::UTF8ToUTF16(inPath)});
        imFileListRec record = {inClip.GetInstance(), {}, *path.Data(), inCount, outFiles.Data()};
        return mModule.Call(59, &record);
    }
};

TEST_F(FileList, HasTheFilesThatBeginAsTheClipDoes)
{
    const std::string path = MakeClip(SmallClip(), "CLIP_001.VRW");
    for (const char* name : {"CLIP_001.vmd", "CLIP_001_2.VRW", "CLIP.vmd", "CLIP_002.VRW", "CLIP_001.cube",
                             "clip_001.vmd", "CLIP_001_old/a"})
        WriteFile(mFolder / name, "x");

    // The match is on the clip's name without its extension, with case counted, and covers files
    // of the kinds vmd and VRW. CLIP_001_2.VRW therefore belongs, while clip_001.vmd,
    // CLIP_001.cube and the folder CLIP_001_old do not. The order in which a folder is read is not
    // fixed, hence the unordered comparison.
    EXPECT_THAT(OpenClip(path).ListFiles(),
                UnorderedElementsAre(path, mFolder / "CLIP_001.vmd", mFolder / "CLIP_001_2.VRW"));
}

TEST_F(FileList, SomeClipsAreOneFileWhateverLiesBesideThem)
{
    WriteFile(GetSidecarPath(), SidecarNaming("look.cube"));
    // The extension tev or the code VRW TE is enough to make a clip stand alone. A name that is
    // nothing but an extension has no beginning to compare, and would otherwise match its
    // neighbours.
    for (const std::string& path : {MakeClip(SmallClip(), "clip.tev"), MakeClip(SmallClip({{"vrwcode", "VRW TE"}})),
                                    MakeClip(SmallClip(), ".vrw")})
        EXPECT_THAT(OpenClip(path).ListFiles(), ElementsAre(path));
}

TEST_F(FileList, EndsWithTheLutThatTheSidecarNames)
{
    const std::string whole = SidecarNaming("a.cube");
    // An empty second text means that no LUT is listed. The first module decides: a VRWIPS module
    // in second place does not count. Module and element names are matched with case, the
    // extension cube without. The LUT files are not created here, so a name is listed whether or
    // not its file exists.
    std::vector<std::pair<std::string, std::string>> cases = {
        {SidecarNaming("looks/é.cube"), mFolder / "looks/é.cube"},
        {SidecarNaming("/looks/a.CuBe"), "/looks/a.CuBe"},
        {SidecarWithModules(Module("VRWIPS", "a.cube") + Module("VRWIPS", "b.cube")), mFolder / "a.cube"},
        {SidecarNaming("/etc/passwd"), ""},
        {SidecarNaming("a.cube.txt"), ""},
        {SidecarNaming(""), ""},
        {SidecarWithModules(Module("other", "a.cube") + Module("VRWIPS", "b.cube")), ""},
        {SidecarWithModules(Module("vrwips", "a.cube")), ""},
        {SidecarWithModules("<module name='VRWIPS'><Creative3DLut lut_path='a.cube'/></module>"), ""},
        {SidecarWithModules("<module name='VRWIPS'><creative3dlut/></module>"), ""},
        {"<vmd><looks2/></vmd>", ""},
        {"", ""},
        {whole.substr(0, whole.size() - 3), ""},
        {"<!DOCTYPE vmd SYSTEM 'vmd.dtd'>" + whole, mFolder / "a.cube"},
        {HugeContentModel() + whole, ""},
        {SidecarAtTheLimits("a.cube"), mFolder / "a.cube"},
        {SidecarJustBeyondTheLimits("a.cube"), ""},
    };
    for (const std::string& sidecar : EndlessSidecars("a.cube"))
        cases.emplace_back(sidecar, "");

    const std::string path = MakeClip();
    for (const auto& [sidecar, lut] : cases)
    {
        // The order is part of the check: sidecar, clip, then the LUT at the end if there is one.
        std::vector<std::string> expected = {WriteFile(GetSidecarPath(), sidecar), path};
        if (!lut.empty())
            expected.push_back(lut);
        // Only the start of the sidecar is printed, since some of them are very large.
        EXPECT_EQ(OpenClip(path).ListFiles(), expected) << sidecar.substr(0, 300);
    }
}

TEST_F(FileList, ASidecarCannotPullInAnotherFile)
{
    // By its descriptor, because the parser could not open the temporary folder's name in every locale.
    const int outside = open(WriteFile(mFolder / "outside.dtd", "<!ENTITY lut 'secret.cube'>").c_str(), O_RDONLY);
    // The entity lut is defined nowhere but in the outside file. If the parser loaded that file,
    // secret.cube would turn up as a third entry.
    WriteFile(GetSidecarPath(),
              "<!DOCTYPE vmd SYSTEM '/dev/fd/" + std::to_string(outside) + "'>" + SidecarNaming("&lut;"));
    const std::string path = MakeClip();
    EXPECT_THAT(OpenClip(path).ListFiles(), ElementsAre(GetSidecarPath(), path));
    // The sidecar refers to the file by its descriptor number, so it has to stay open until the
    // list has been made.
    close(outside);
}

TEST_F(FileList, NeverWritesPastTheHostsCount)
{
    const std::string path = MakeClip();
    WriteFile(GetSidecarPath(), SidecarNaming("a.cube"));
    // There are three files to list but the count is 1, so the sidecar takes the first string and
    // the other two must keep their text.
    Host::Strings files({u"", u"beyond", u"beyond"});
    Fill(OpenClip(path), path, 1, files);
    EXPECT_THAT(files.GetTexts(), ElementsAre(velacore::UTF8ToUTF16(GetSidecarPath()), u"beyond", u"beyond"));

    EXPECT_EQ(Fill(OpenClip(path), "", 3, files), 0);
    EXPECT_EQ(files.GetTexts().back(), u"beyond");
}

TEST_F(FileList, AnswersAFailureOfTheStringSuiteWhereverItComes)
{
    const std::string path = MakeClip();
    WriteFile(GetSidecarPath(), SidecarNaming("a.cube"));
    const Host::Clip& clip = OpenClip(path);

    // Two calls read the path, then there is one for each file.
    for (int failing = 0; failing < 5; ++failing)
    {
        // The lambda holds its own counter and starts again at 0 in each round. Other fault sites
        // are not counted, because the comparison of the name comes first. With two calls for the
        // path and three files, the rounds 0 to 4 reach each call once.
        velacore::debug::SetFaultHook([failing, calls = 0](std::string_view inSite) mutable {
            return inSite == "host.string" && calls++ == failing;
        });
        Host::Strings files({u"", u"", u""});
        EXPECT_EQ(Fill(clip, path, 3, files), Host::kSuiteFailed) << "call " << failing;
    }
}

} // namespace
} // namespace Testing
