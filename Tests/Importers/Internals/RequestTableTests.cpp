/*
 * Checks RequestTable against std::unordered_map through a long random run of puts and takes, and
 * then checks what a move leaves behind. Both containers get the same futures, and the views of
 * what they hand back are compared. After each step the sizes must agree, and at the end so must
 * the lookup of every identifier in use.
 */
#include "RequestTable.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace Kestrel {
namespace {

using FramePromise = velacore::async::Promise<HC::VideoFrameRef>;

FrameFuture MakePendingFuture()
{
    return FramePromise::Create(nullptr).second;
}

/// Identifiers whose hashes fall on a few slots, side by side and at the end of a table of any size, so that searches
/// run into each other and wrap around.
RequestIdentifier Crowded(std::uint64_t inNumber)
{
    constexpr std::uint64_t kHashes[] = {0, 1, 3, ~std::uint64_t{0}, ~std::uint64_t{1}, 64};
    // The second word keeps identifiers with the same hash apart. Numbers 3, 9 and 15 all take
    // kHashes[3], and the 300 numbers of the test put 50 identifiers on each hash.
    return {{kHashes[inNumber % std::size(kHashes)], inNumber}};
}

TEST(RequestTable, AgreesWithAMapWhileEntriesCollideWrapAroundAndGrow)
{
    // A fixed seed, so that a failure comes back at the same step, which the messages print.
    std::mt19937 random(12);
    RequestTable table;
    std::unordered_map<RequestIdentifier, FrameFuture> expected;
    // Does to the map what Put and Take do to the table: removes the entry and gives a view of its
    // future, or an empty view if there was none. The view has to be taken before the erase, which
    // ends the entry.
    const auto expectedTake = [&](const RequestIdentifier& inIdentifier) {
        const auto entry = expected.find(inIdentifier);
        if (entry == expected.end())
            return FrameFutureView();
        const FrameFutureView view = entry->second.GetView();
        expected.erase(entry);
        return view;
    };

    for (int step = 0; step < 40'000; ++step)
    {
        const RequestIdentifier identifier = Crowded(random() % 300);
        // Two draws in four put a future, and the other two leave the identifier without one. Once
        // the run has settled, about half of the 300 identifiers are in the table, with entries
        // coming and going all the time.
        switch (random() % 4)
        {
        case 0:
        case 1:
        {
            FrameFuture future = MakePendingFuture();
            // Has to come before emplace, which would keep an old entry for the same identifier
            // instead of replacing it.
            const FrameFutureView was = expectedTake(identifier);
            expected.emplace(identifier, future);
            // The map has its copy by now, so the table can be given the future itself. Put
            // answers with the future it has replaced.
            ASSERT_EQ(table.Put(identifier, std::move(future)).GetView(), was) << step;
            break;
        }
        case 2:
            ASSERT_EQ(table.Take(identifier).GetView(), expectedTake(identifier)) << step;
            break;
        default:
            // An empty future leaves no entry behind.
            ASSERT_EQ(table.Put(identifier, {}).GetView(), expectedTake(identifier)) << step;
            break;
        }
        ASSERT_EQ(table.Size(), expected.size()) << step;
    }

    for (std::uint64_t number = 0; number < 300; ++number)
    {
        // Absent identifiers are looked up too: their search must end in null even where it runs
        // through the entries of others.
        const RequestIdentifier identifier = Crowded(number);
        const auto entry = expected.find(identifier);
        const FrameFuture* found = table.Find(identifier);
        ASSERT_EQ(found != nullptr, entry != expected.end()) << number;
        if (found)
        {
            EXPECT_EQ(found->GetView(), entry->second.GetView()) << number;
        }
    }
}

TEST(RequestTable, AMovedTableLeavesAnEmptyOneThatStillWorks)
{
    RequestTable table;
    const RequestIdentifier identifier = Crowded(1);
    table.Put(identifier, MakePendingFuture());

    // The entry must go over to the new table, and the old one must behave as a table without
    // entries, not merely be fit for destruction.
    RequestTable moved = std::move(table);
    EXPECT_EQ(moved.Size(), 1u);
    EXPECT_EQ(table.Size(), 0u); // NOLINT(bugprone-use-after-move): the emptied table is what is tested.
    EXPECT_EQ(table.Find(identifier), nullptr);
    EXPECT_FALSE(table.Take(identifier));
    table.Put(identifier, MakePendingFuture());
    EXPECT_NE(table.Find(identifier), nullptr);
}

} // namespace
} // namespace Kestrel
