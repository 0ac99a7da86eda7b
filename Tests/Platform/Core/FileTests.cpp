/*
 * Replaces files through File inside real temporary folders and then looks at what the disk holds.
 * Each test starts from one file containing "old", tries a write that succeeds, fails or is
 * abandoned, and checks both the result code and the folder. New content must appear at Close and
 * not before, links must be followed and kept, and a target that cannot be replaced must stay as
 * it was.
 */
#include "Kiln/File.h"

#include "Support/Files.h"
#include "Support/Probes.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace Kiln {
namespace {

using namespace Testing;
using namespace velacore;
using testing::ElementsAre;

class Writing : public testing::Test
{
protected:
    // The listing is compared as a whole, so a temporary file left beside the target fails the
    // test even when the content is right.
    void ExpectOnly(std::string_view inBytes) const
    {
        EXPECT_EQ(ReadFile(mPath), inBytes);
        EXPECT_THAT(ListFolder(mFolder.Path()), ElementsAre("file"));
    }

    // The order of these members matters: the path needs the folder, and the target is converted
    // from the path.
    const TemporaryFolder mFolder;
    const std::string mPath = WriteFile(mFolder / "file", "old");
    const UTF16String mTarget = UTF8ToUTF16(mPath);
};

TEST_F(Writing, NothingChangesWithoutAClose)
{
    {
        // The inner scope destroys the File without a Close, so the check after it sees what the
        // destructor leaves behind.
        File file;
        EXPECT_EQ(file.Create(mTarget), kResultOK);
        EXPECT_EQ(file.Write("new", 3), kResultOK);
        EXPECT_EQ(ReadFile(mPath), "old");
    }
    ExpectOnly("old");
}

TEST_F(Writing, OneFailedWriteSpoilsTheWholeFile)
{
    {
        FaultSites faults;
        File file;
        file.Create(mTarget);
        faults.Fail("file.write");
        file.Write("lost", 4);
        // From here writes could succeed again, yet Close must still report the earlier failure,
        // or a file with a hole would replace the old one.
        faults.Release("file.write");
        file.Write("rest", 4);
        EXPECT_EQ(file.Close(), kResultDiskFull);
    }
    ExpectOnly("old");
}

TEST_F(Writing, GoesThroughALinkAndKeepsThePermissions)
{
    const auto permissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    std::filesystem::permissions(mPath, permissions);
    // The link lives in a second folder because ExpectOnly accepts nothing but "file" in the
    // first.
    const TemporaryFolder elsewhere;
    std::filesystem::create_symlink(mPath, elsewhere / "link");

    EXPECT_EQ(File::WriteWhole(UTF8ToUTF16(elsewhere / "link"), "new"), kResultOK);
    ExpectOnly("new");
    EXPECT_EQ(std::filesystem::status(mPath).permissions(), permissions);
}

TEST_F(Writing, GoesThroughALinkToAFileThatIsNotThereYetAndKeepsTheLink)
{
    const TemporaryFolder elsewhere;
    std::filesystem::create_symlink(mFolder / "new", elsewhere / "absolute");
    // A relative target counts from the link's own folder, so this chain has two hops: relative,
    // absolute, then the absent file.
    std::filesystem::create_symlink("absolute", elsewhere / "relative");

    EXPECT_EQ(File::WriteWhole(UTF8ToUTF16(elsewhere / "relative"), "new"), kResultOK);
    EXPECT_EQ(ReadFile(mFolder / "new"), "new");
    EXPECT_THAT(ListFolder(elsewhere.Path()), ElementsAre("absolute", "relative"));
    for (const char* link : {"absolute", "relative"})
        EXPECT_TRUE(std::filesystem::is_symlink(elsewhere / link)) << link;
}

TEST_F(Writing, ALinkIntoAFolderThatIsNotThereStaysAsItIs)
{
    const std::string link = mFolder / "link";
    std::filesystem::create_symlink("missing/file", link);
    EXPECT_EQ(File::WriteWhole(UTF8ToUTF16(link), "new"), kResultNotFound);
    EXPECT_EQ(std::filesystem::read_symlink(link), "missing/file");

    // A link to itself never resolves, which is reported differently from a missing folder.
    std::filesystem::create_symlink("loop", mFolder / "loop");
    EXPECT_EQ(File::WriteWhole(UTF8ToUTF16(mFolder / "loop"), "new"), kResultFailed);
    EXPECT_TRUE(std::filesystem::is_symlink(mFolder / "loop"));
}

TEST_F(Writing, NeedsAFolderAndReplacesOnlyARegularFile)
{
    EXPECT_EQ(File::WriteWhole(UTF8ToUTF16(mFolder / "missing/file"), "new"), kResultNotFound);

    const std::string pipe = mFolder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), DEFFILEMODE), 0);
    EXPECT_EQ(File::WriteWhole(UTF8ToUTF16(pipe), "new"), kResultFailed);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    // A plain open of a pipe for reading blocks until a writer comes, so a mistake here would hang
    // the test.
    EXPECT_EQ(File().Open(UTF8ToUTF16(pipe)), kResultFailed) << "and does not wait for a writer";
}

} // namespace
} // namespace Kiln
