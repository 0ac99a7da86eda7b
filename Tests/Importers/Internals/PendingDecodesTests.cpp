/*
 * Follows one identifier from a completed request to the request that replaces it. Claim gives the
 * right to start a decode, Fulfil files its future, and Erase takes that future out again if it is
 * still the one on file.
 */
#include "PendingDecodes.h"

#include <gtest/gtest.h>

namespace Kestrel {
namespace {

using FramePromise = velacore::async::Promise<HC::VideoFrameRef>;

TEST(PendingDecodes, ACompletedRequestGivesWayAndItsLateCleanUpSparesTheNewOne)
{
    const RequestIdentifier identifier = MakeRequestIdentifier({});
    const auto [firstPromise, first] = FramePromise::Create(nullptr);
    const auto [secondPromise, second] = FramePromise::Create(nullptr);
    PendingDecodes pending;
    PendingDecodes::Claim(pending, identifier).Fulfil(first);
    // The first future has no value yet, so a second claim on its identifier is refused.
    EXPECT_FALSE(PendingDecodes::Claim(pending, identifier));

    firstPromise.SetValue(nullptr);
    PendingDecodes::Claim claim(pending, identifier);
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim.Fulfil(second), 1u);

    // The late clean-up of the first request brings a future that no longer matches the entry, so
    // nothing is erased and the answer is nullopt.
    EXPECT_EQ(pending.Erase(identifier, first), std::nullopt);
    EXPECT_EQ(pending.Erase(identifier, second), 0u);
}

} // namespace
} // namespace Kestrel
