/*
 * Sends Call(52) a 408-byte record that names a clip and, where wanted, an options block, then
 * reads the texts and numbers that were written at fixed offsets. OpenClipWith gives a clip two
 * different start timecodes and one metadata item to vary, and Ask makes the call and returns the
 * filled record.
 */
#include "SelectorTest.h"

namespace Testing {
namespace {

// The two differ in each pair of digits, so an answer shows which of them it came from.
constexpr char kEdge[] = "01:02:03:04";
constexpr char kAbsolute[] = "11:12:13:14";

class Timecode : public SelectorTest
{
protected:
    Host::Clip& OpenClipWith(const std::string& inKey, const std::string& inValue)
    {
        return OpenClip(
            SmallClip({{inKey, inValue}, {"start_edge_timecode", kEdge}, {"start_absolute_timecode", kAbsolute}}));
    }

    std::string Ask(const Host::Clip& inClip, const char* inOptions)
    {
        std::string record(408, kUntouched);
        Poke<void*>(record, 0, inClip.GetInstance());
        Poke<const void*>(record, 8, inOptions);
        EXPECT_EQ(Call(52, record.data()), 0);
        return record;
    }
};

TEST_F(Timecode, TheRecordChoosesThePrimaryOneOrLeavesItToTheClip)
{
    for (const int ofClip : {0, 1, 5})
    {
        const Host::Clip& clip = OpenClipWith("user_timecode_preference", std::to_string(ofClip));
        for (const int ofRecord : {0, 1, 7, -1})
        {
            SCOPED_TRACE(testing::Message() << "clip " << ofClip << ", record " << ofRecord);
            std::string options = clip.GetOptions();
            Poke<int>(options, Record::kTimecodePreference, ofRecord);
            const std::string answer = Ask(clip, options.data());

            // 0 in the record means edge first and 1 means absolute first; other values leave it
            // to the clip, where 0 means edge. So record 7 on clip 0 gives edge first, and record
            // -1 on clip 5 gives absolute first.
            const bool edgeFirst = ofRecord == 0 || (ofRecord != 1 && ofClip == 0);
            EXPECT_EQ(PeekText(answer, 16), edgeFirst ? kEdge : kAbsolute);
            EXPECT_EQ(PeekText(answer, 42), edgeFirst ? kAbsolute : kEdge);
        }

        // With no options block the clip's preference decides alone, and there is no preset name
        // to report.
        const std::string withoutRecord = Ask(clip, nullptr);
        EXPECT_EQ(PeekText(withoutRecord, 16), ofClip == 0 ? kEdge : kAbsolute);
        EXPECT_EQ(PeekText(withoutRecord, 148), "");
    }
}

TEST_F(Timecode, ComesWithRateReelAndPresetName)
{
    // The reel field has 40 bytes, from 68 to 108. After 38 letters the two bytes of é leave no
    // room for the terminator, and the letter must be dropped whole rather than cut in half.
    const std::string start(38, 'r');
    for (const auto& [reel, expected] :
         std::map<std::string, std::string>{{"A001", "A001"}, {"", "untitled"}, {start + "é", start}})
    {
        const Host::Clip& clip = OpenClipWith("reel_id_full", reel);
        const std::string answer = Ask(clip, clip.GetOptions().data());
        for (const std::size_t rate : {34, 60})
        {
            EXPECT_EQ(Peek<int>(answer, rate), 24000);
            EXPECT_EQ(Peek<int>(answer, rate + 4), 1001);
        }
        EXPECT_EQ(PeekText(answer, 68), expected);
        EXPECT_EQ(PeekText(answer, 108), expected);
        EXPECT_EQ(PeekText(answer, 148), "As Shot");
        EXPECT_EQ(Peek<int>(answer, 404), 1);
    }
}

TEST_F(Timecode, APresetNameWithoutATerminatorEndsInItsField)
{
    const Host::Clip& clip = OpenClip();
    std::string options = clip.GetOptions();
    // Fills all 64 units and leaves no zero at the end. The reader has to stop at the field's
    // edge, and 63 characters come back.
    PokeText(options, Record::kPresetName, Record::kPresetNameSize, std::u16string(64, u'€').c_str());
    EXPECT_EQ(velacore::UTF8ToUTF16(PeekText(Ask(clip, options.data()), 148)), std::u16string(63, u'€'));
}

} // namespace
} // namespace Testing
