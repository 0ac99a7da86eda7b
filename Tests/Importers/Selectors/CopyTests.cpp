/*
 * Drives a clip's copy and its choice of destination, and compares the result codes with the
 * folders left on disk. The fixture lays out a reel folder with a clip, a sidecar and the LUT that
 * the sidecar names, then opens the clip. Failures come from injected faults, from a progress
 * callback that answers false, or from obstacles put on disk before the copy.
 */
#include "SelectorTest.h"

#include "HostApi/FileRecords.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;

class Copying : public SelectorTest
{
protected:
    // A false inGoOn is handed back from the progress callback and cancels the copy, while
    // mProgress keeps the fractions reported so far.
    int CopyTo(const std::string& inPath, bool inGoOn = true)
    {
        return ResultOf([&] {
            mClip.CopyTo(inPath, [&](double inFraction) {
                mProgress.push_back(inFraction);
                return inGoOn;
            });
        });
    }

    const std::string mPath = MakeClip(SmallClip(), "A001.reel/clip.vrw");
    const std::string mSidecar = WriteFile(mFolder / "A001.reel/clip.vmd", SidecarNaming("look.cube"));
    const std::string mLut = WriteFile(mFolder / "A001.reel/look.cube", ConstantLut(1, 0, 0));
    // Members are initialised in declaration order, so the sidecar and its LUT are on disk before
    // the clip is opened.
    const Host::Clip& mClip = OpenClip(mPath);
    const std::string mTarget = mFolder / "backup/clip.vrw";
    std::vector<double> mProgress;
};

TEST_F(Copying, TheDestinationIsAFreeFolderNamedAfterTheClips)
{
    // The reel's folder name and the clip's own file name are kept; of the path passed in, just
    // the parent folder counts.
    EXPECT_EQ(mClip.ChooseCopyPath(mFolder / "backup/other.vrw"), mFolder / "backup/A001.reel/clip.vrw");
    fs::create_directories(mFolder / "backup/A001.reel");
    EXPECT_EQ(mClip.ChooseCopyPath(mTarget), mFolder / "backup/A001.reel_1/clip.vrw");

    mFaults.Fail("host.block");
    EXPECT_EQ(ResultOf([&] { mClip.ChooseCopyPath(mTarget); }), 4);
}

TEST_F(Copying, BothPathsAreNeeded)
{
    const std::u16string path = velacore::UTF8ToUTF16(mPath);
    using Paths = std::pair<const char16_t*, const char16_t*>;
    for (const auto& [source, destination] : {Paths(nullptr, path.c_str()), Paths(u"", path.c_str()),
                                              Paths(path.c_str(), nullptr), Paths(path.c_str(), u"")})
    {
        imCopyDestinationRec choice = {mClip.GetInstance(), {}, source, destination, nullptr};
        EXPECT_EQ(mModule.Call(56, &choice), 5);
        imCopyRec copy = {mClip.GetInstance(), {}, source, destination, nullptr, nullptr};
        EXPECT_EQ(mModule.Call(51, &copy), 5);
    }
}

TEST_F(Copying, TakesEveryFileButTheLut)
{
    EXPECT_EQ(CopyTo(mTarget), 0);
    EXPECT_THAT(ListFolder(mFolder / "backup"), ElementsAre("clip.vmd", "clip.vrw"));
    EXPECT_TRUE(ReadFile(mTarget) == ReadFile(mPath));
    EXPECT_EQ(ReadFile(mFolder / "backup/clip.vmd"), ReadFile(mSidecar));
    // Progress counts files, not bytes: with two files to copy it reports 1/2, then 2/2.
    EXPECT_THAT(mProgress, ElementsAre(0.5, 1.0));
}

TEST_F(Copying, OntoItselfHarmsNothing)
{
    const std::string before = ReadFile(mPath);
    // Through the link, mTarget is the source file under another path, so comparing path texts
    // would not reveal that a copy overwrites its own source.
    fs::create_directory_symlink(mFolder / "A001.reel", mFolder / "backup");
    EXPECT_EQ(CopyTo(mPath), 0);
    EXPECT_EQ(CopyTo(mTarget), 0);
    EXPECT_TRUE(ReadFile(mPath) == before);
}

TEST_F(Copying, ACancelledOrFailedCopyKeepsWhatWasThereAndLeavesNothingNew)
{
    WriteFile(mTarget, "earlier");
    EXPECT_EQ(CopyTo(mTarget, false), 22);
    mFaults.Fail("file.write");
    EXPECT_EQ(CopyTo(mTarget), 21);

    // Neither the sidecar nor a partly written file may be left beside the earlier clip.
    EXPECT_THAT(ListFolder(mFolder / "backup"), ElementsAre("clip.vrw"));
    EXPECT_EQ(ReadFile(mTarget), "earlier");
}

TEST_F(Copying, AFailedCopyTakesAwayTheFoldersThatItMadeWhileTheyAreEmpty)
{
    fs::create_directories(mFolder / "kept");
    mFaults.Fail("file.write");
    EXPECT_EQ(CopyTo(mFolder / "new/backup/clip.vrw"), 21);
    EXPECT_EQ(CopyTo(mFolder / "kept/backup/clip.vrw"), 21);
    EXPECT_EQ(CopyTo(mFolder / "kept/clip.vrw"), 21);
    EXPECT_FALSE(fs::exists(mFolder / "new"));
    EXPECT_THAT(ListFolder(mFolder / "kept"), IsEmpty());

    // Here one file gets through before the copy ends in failure, so the backup folder is not
    // empty and has to stay.
    mFaults.Fail("file.write", 1);
    EXPECT_EQ(CopyTo(mTarget), 21);
    EXPECT_THAT(ListFolder(mFolder / "backup"), ElementsAre("clip.vmd")) << "what was copied stays";
}

TEST_F(Copying, GoesOnAfterAFailureAndAnswersTheLast)
{
    fs::create_directories(mFolder / "backup/clip.vmd");
    EXPECT_EQ(CopyTo(mTarget), 5) << "a folder is in the way, which has no result of its own";
    EXPECT_TRUE(ReadFile(mTarget) == ReadFile(mPath));

    // The folder still blocks the sidecar, and now the clip's write fails as well: the answer is
    // 21 for the write, not 5.
    mFaults.Fail("file.write");
    EXPECT_EQ(CopyTo(mTarget), 21);
}

TEST_F(Copying, ASourceThatIsGoneIsAFailure)
{
    fs::remove(mPath);
    EXPECT_EQ(CopyTo(mTarget), 5) << "its sidecar alone is no copy";
    fs::remove_all(mFolder / "A001.reel");
    EXPECT_EQ(CopyTo(mTarget), 5);
}

} // namespace
} // namespace Testing
