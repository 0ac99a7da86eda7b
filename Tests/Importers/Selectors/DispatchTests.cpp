/*
 * Tests the module's single entry point: which selectors it serves, what it answers when records
 * or instances are missing, and how an exception leaves it. Most tests call the module directly
 * with raw zeroed or filler-filled memory, so that a stray write shows up in a comparison of
 * bytes. The rest open real clips and inject exceptions into the SDK's calls, then read the result
 * code and the log.
 */
#include "SelectorTest.h"

#include "Support/Process.h"

#include <set>

namespace Testing {
namespace {

using Dispatch = SelectorTest;

/// Larger than any record, with a null instance wherever a selector looks for one.
std::string EmptyRecord()
{
    return std::string(8192, '\0');
}

TEST_F(Dispatch, TheEntryIsTheOnlyExport)
{
    // The dynamic symbol table of the built module is read, so a symbol that becomes visible by
    // accident fails the exact comparison.
    const ProcessResult symbols = RunProcess({"nm", "-D", "--defined-only", "--just-symbols", Host::GetModulePath()});
    EXPECT_EQ(symbols.mOutput, "xImportEntry\n") << symbols.mErrors;
}

TEST_F(Dispatch, InitWritesItsFieldsAndNoOthers)
{
    std::string record(256, kUntouched);
    std::string expected = record;
    // The expected record starts as filler and gets just the listed 32-bit fields. Offsets in
    // between, such as 0, 4 and 68, have to keep the filler.
    for (const std::size_t byte : {16, 20, 24, 28, 32, 44, 48, 56, 60, 64})
        Poke<std::uint32_t>(expected, byte, 0);
    for (const std::size_t byte : {8, 12, 36, 40, 72, 84, 92, 100})
        Poke<std::uint32_t>(expected, byte, 1);
    Poke<std::uint32_t>(expected, 52, 10);

    EXPECT_EQ(mModule.Call(0, record.data()), 400);
    EXPECT_SAME_BYTES(record, expected);
    // Answering selector 0 must not start the SDK.
    EXPECT_EQ(mFaults.Calls("sdk.initialize"), 0);
}

TEST_F(Dispatch, EverySelectorAnswersWithoutItsRecords)
{
    // These answer 5 when both parameters are null. A selector that is in neither table is unknown
    // and answers 3.
    const std::set<int> needARecord = {0,  8,  12, 14, 25, 27, 37, 38, 39, 45, 46, 47, 51, 52,
                                       56, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70,
                                       72, 73, 74, 75, 76, 77, 78, 79, 81, 82, 83, 84, 85, 86};
    const std::map<int, int> constants = {{28, 100}, {36, 101}, {71, 102}};

    for (int selector = -2; selector <= 90; ++selector)
    {
        if (selector == 1)
            continue;
        // Constants are looked up first: 28 gives 100, 12 gives 5 and 13 gives 3.
        const int expected = constants.contains(selector)     ? constants.at(selector)
                             : needARecord.contains(selector) ? 5
                                                              : 3;
        EXPECT_EQ(mModule.Call(selector), expected) << "selector " << selector;
    }
    // An offset or table index worked out from these extremes could overflow, which the short
    // sweep would not show.
    EXPECT_EQ(mModule.Call(INT32_MIN), 3);
    EXPECT_EQ(mModule.Call(INT32_MAX), 3);
}

TEST_F(Dispatch, ANullInstanceIsRefusedAndNothingWritten)
{
    for (const int selector : {12, 25, 27, 45, 46, 47, 51, 52, 56, 59, 66, 72, 73, 83, 86})
    {
        std::string first = EmptyRecord();
        std::string second = EmptyRecord();
        // The refusal is 3 for selectors 66 and 72, and 5 for the others in the list.
        EXPECT_EQ(mModule.Call(selector, first.data(), second.data()), selector == 66 || selector == 72 ? 3 : 5)
            << "selector " << selector;
        EXPECT_SAME_BYTES(first + second, EmptyRecord() + EmptyRecord()) << "selector " << selector;
    }
}

TEST_F(Dispatch, UnservedSelectorsOnlyTestForTheirInstance)
{
    void* const instance = OpenClip().GetInstance();
    for (const int selector : {58, 60, 61, 62, 63, 64, 65, 67, 68, 69, 70, 74, 75, 76, 77, 78, 79, 82, 84, 85})
    {
        SCOPED_TRACE(selector);
        std::string first = EmptyRecord();
        std::string second = EmptyRecord();
        EXPECT_EQ(mModule.Call(selector, first.data(), second.data()), 5);

        // The instance sits at the start of the second record, except that selector 60 has it in
        // the first and selector 65 has it at byte 64. Once it is found, the answer changes from 5
        // to 3.
        Poke<void*>(selector == 60 ? first : second, selector == 65 ? 64 : 0, instance);
        EXPECT_EQ(mModule.Call(selector, first.data(), second.data()), 3);
    }
}

TEST_F(Dispatch, Selector38AnswersOnlyWithoutAnInstance)
{
    // The 7 is a marker: it survives the refusal and is replaced by 0 when the call is answered.
    imSelector38Rec record = {OpenClip().GetInstance(), 7};
    EXPECT_EQ(Call(38, &record), 5);
    EXPECT_EQ(std::uint32_t{record.mAnswer}, 7u);

    record.mInstance = nullptr;
    EXPECT_EQ(Call(38, &record), 0);
    EXPECT_EQ(std::uint32_t{record.mAnswer}, 0u);
}

TEST_F(Dispatch, AnInstanceIsMadeOnceAndCanOpenAClipLater)
{
    const std::string path = MakeClip();
    // Both selectors leave a new instance in the record although their answers, 3 and 5, are not
    // 0. A second call and a later opening must go on with that same instance.
    for (const auto& [selector, answer] : {std::pair(37, 3), std::pair(81, 5)})
    {
        SCOPED_TRACE(selector);
        imStreamInfoRec record{};
        EXPECT_EQ(Call(selector, &record), answer);
        void* const made = record.mInstance;
        ASSERT_NE(made, nullptr);

        EXPECT_EQ(Call(selector, &record), answer);
        void* slot = record.mInstance;
        EXPECT_EQ(Open(path, slot), 0);
        EXPECT_EQ(slot, made);
        EXPECT_EQ(Call(9, slot), 0);
    }
}

TEST_F(Dispatch, AnExceptionBecomesAResultAndAReport)
{
    // A bad_alloc is also a std::exception, so it has to be caught ahead of the general case to
    // get its own result of 4. The other two both answer 5, but their reports differ.
    const struct
    {
        std::exception_ptr mException;
        int mResult;
        const char* mLine;
        const char* mEnding;
    } kCases[] = {
        {std::make_exception_ptr(std::bad_alloc()), 4, ":1320:", " Threw a bad_alloc during  selector:39"},
        {std::make_exception_ptr(std::runtime_error("boom")), 5,
         ":1329:", " Threw an EXCEPTION during  selector:39. what() returned boom"},
        {std::make_exception_ptr(42), 5, ":1337:", " Threw an unknown EXCEPTION during  selector:39"},
    };

    const std::string path = MakeClip();
    for (const auto& thrown : kCases)
    {
        mFaults.Throw("sdk.load", thrown.mException);
        void* slot = nullptr;
        EXPECT_EQ(Open(path, slot), thrown.mResult);
        EXPECT_EQ(slot, nullptr); // The leak checker sees to it that the instance is gone too.

        // The assertion ends the test on an empty log, because back() on an empty container is
        // undefined.
        ASSERT_THAT(mLog.Problems(), testing::Not(IsEmpty()));
        EXPECT_THAT(mLog.Problems().back(),
                    testing::AllOf(HasSubstr("Importers/Inc/CvImportModule"), HasSubstr(thrown.mLine),
                                   HasSubstr("CvImportModule<class Kestrel::Kestrel>::ImportEntry"),
                                   HasSubstr("plugin.CvImportModule  importmod:0x0"),
                                   testing::EndsWith(thrown.mEnding)));
    }

    // The fault has to be lifted first, so that this opening can fail or hang only through
    // something that the exceptions left behind.
    mFaults.Release("sdk.load");
    EXPECT_NO_THROW(OpenClip(path)) << "the clip mutex is free again";
}

TEST_F(Dispatch, AReportNamesTheInstanceOfItsSelector)
{
    Host::Clip& clip = OpenClip(SoundClip(1));
    mFaults.Throw("sdk.audio", std::make_exception_ptr(std::bad_alloc()));
    float sample = 0;
    EXPECT_EQ(ResultOf([&] { clip.ReadAudio(0, 0, {&sample, 1}); }), 4);

    std::ostringstream address;
    // The address is written in hexadecimal without a prefix, which is enough for a substring
    // match. The reports of the failed openings above show 0x0 in its place.
    address << std::hex << reinterpret_cast<std::uintptr_t>(clip.GetInstance());
    EXPECT_THAT(mLog.Problems(), ElementsAre(HasSubstr(address.str() + " Threw a bad_alloc during  selector:25")));
}

} // namespace
} // namespace Testing
