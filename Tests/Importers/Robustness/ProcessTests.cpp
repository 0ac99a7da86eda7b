// Whole lives of the module, each in a process of its own.

#include "Support/PluginTest.h"
#include "Support/Process.h"

#include <gmock/gmock.h>

#include <future>

namespace Testing {
namespace {

using Outcomes = std::map<std::string, std::string>;

// Makes a clip in a folder of its own and runs the module-life program on it. The test parameter
// is the scenario word, so one suite covers "fail" and "throw", and the other "exit" and "unload".
class Process : public testing::TestWithParam<const char*>
{
protected:
    Process()
    {
        VireoSDK::ClipRecipe recipe = SmallClip();
        recipe.mAudioChannels = 2;
        VireoSDK::MakeClip(mClipPath, recipe);
    }

    // Without an argument the number is 0, which no call has, so the life runs without a fault.
    // The exit and unload scenarios do not read it.
    ProcessResult Run(int inFaultyCall = 0) const
    {
        return RunProcess({KESTREL_MODULE_LIFE, mClipPath, GetParam(), std::to_string(inFaultyCall)});
    }

    // Declared before the path, which is built from it; members are initialised in this order.
    const TemporaryFolder mFolder;
    const std::string mClipPath = mFolder / "clip.vrw";
};

// Splits each line at its first colon and skips the blank after it: "audio: error 5" becomes the
// step "audio" with the outcome "error 5". A life that ends with a status other than 0 fails the
// test here, with its error output in the message.
Outcomes ReadOutcomes(const ProcessResult& inLife)
{
    EXPECT_EQ(inLife.mStatus, 0) << inLife.mErrors;
    Outcomes outcomes;
    std::istringstream lines(inLife.mOutput);
    for (std::string step, outcome; std::getline(lines, step, ':') && std::getline(lines >> std::ws, outcome);)
        outcomes[step] = outcome;
    return outcomes;
}

bool IsError(const std::string& inOutcome)
{
    return inOutcome.starts_with("error");
}

/// Each step gives what it gives in a life without a fault, or says that it has failed. True when one says so.
bool CheckLifeWithFault(const ProcessResult& inLife, const Outcomes& inSound)
{
    SCOPED_TRACE(inLife.mErrors);
    // Shows that the numbered call was really reached; otherwise the life would prove nothing.
    EXPECT_THAT(inLife.mErrors, testing::HasSubstr("The fault is at"));
    Outcomes outcomes = ReadOutcomes(inLife);
    // The number of calls may change once a step has failed, so it is taken out of the comparison.
    // It is printed last, so its presence also shows that the life ran to its end.
    EXPECT_EQ(outcomes.erase("calls"), 1u) << "the life has not reached its end";

    const std::size_t errors = std::erase_if(outcomes, [](const auto& inStep) { return IsError(inStep.second); });
    // A subset, because a clip that did not open leaves its later steps out. What remains must
    // match the sound life exactly, including "leaks: 0".
    EXPECT_THAT(outcomes, testing::IsSubsetOf(inSound));
    return errors > 0;
}

class LifeWithFault : public Process
{
};

// First runs a life without a fault, which gives the outcomes to compare with and the number of
// calls. Then runs one life for each call, with four processes at a time.
TEST_P(LifeWithFault, EveryCallInTurnGivesAResultCodeAndHarmsNothing)
{
    constexpr int kLivesAtOnce = 4;
    WriteFile(mFolder / "clip.vmd", "<vmd/>");

    const Outcomes sound = ReadOutcomes(Run());
    for (const auto& [step, outcome] : sound)
        ASSERT_FALSE(IsError(outcome)) << step;
    ASSERT_EQ(sound.at("leaks"), "0");
    ASSERT_EQ(sound.at("kelvin"), "3200");

    const int calls = std::stoi(sound.at("calls"));
    std::atomic<int> lastCall = 0;
    std::atomic<int> livesWithErrors = 0;
    std::vector<std::future<void>> workers;
    for (int worker = 0; worker < kLivesAtOnce; ++worker)
    {
        workers.push_back(std::async(std::launch::async, [&] {
            // The workers share one counter, so each call number is taken once. With 10 calls, the
            // first four lives get 1 to 4, whichever worker is free next gets 5, and a worker
            // stops when it draws a number above 10.
            for (int call = ++lastCall; call <= calls; call = ++lastCall)
                livesWithErrors += CheckLifeWithFault(Run(call), sound) ? 1 : 0;
        }));
    }
    for (std::future<void>& worker : workers)
        worker.get();
    // Guards against faults that vanish unnoticed. Of 101 calls, at least 51 have to make a step
    // report an error.
    EXPECT_GT(livesWithErrors, calls / 2) << "few calls can be done without";
}

class EndWhileDecoding : public Process
{
};

TEST_P(EndWhileDecoding, TheProcessEndsCleanly)
{
    WriteFile(mFolder / "look.cube", ConstantLut(1, 0, 0));
    WriteFile(mFolder / "clip.vmd", SidecarNaming("look.cube"));
    const ProcessResult life = Run();
    EXPECT_EQ(life.mStatus, 0);
    // Anything on the error output counts as a failure, even if the status is 0.
    EXPECT_EQ(life.mErrors, "");
}

std::string NameScenario(const testing::TestParamInfo<const char*>& inInfo)
{
    return inInfo.param;
}

INSTANTIATE_TEST_SUITE_P(, LifeWithFault, testing::Values("fail", "throw"), NameScenario);
INSTANTIATE_TEST_SUITE_P(, EndWhileDecoding, testing::Values("exit", "unload"), NameScenario);

} // namespace
} // namespace Testing
