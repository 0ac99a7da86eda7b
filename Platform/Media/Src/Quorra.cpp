#include "Media/Quorra.h"

#include "velacore/FaultInjection.h"
#include "velacore/Immortal.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

constexpr std::size_t kIdleByteLimit = std::size_t{1} << 30;
/// Far more than a playback holds at once (three blocks a core), so that for frames only the bytes bind. It keeps the
/// search short when many small blocks of different sizes come back.
constexpr std::size_t kIdleBlockLimit = 1024;
constexpr std::size_t kAlignment = 64;
constexpr std::size_t kHugePage = 2 << 20;

struct Block
{
    std::unique_ptr<void, void (*)(void*)> mMemory{nullptr, std::free};
    std::size_t mSize = 0;
};

Block NewBlock(std::size_t inSize)
{
    const bool isLarge = inSize >= kHugePage;
    void* memory = nullptr;
    if (posix_memalign(&memory, isLarge ? kHugePage : kAlignment, inSize) != 0)
        return {};
    if (isLarge)
        madvise(memory, inSize, MADV_HUGEPAGE);
    return {{memory, std::free}, inSize};
}

/// Blocks move between its lists by splicing, so that freeing one cannot fail.
class Pool
{
public:
    void* Allocate(std::size_t inSize)
    {
        std::unique_lock lock(mMutex);
        if (const auto idle = std::ranges::find(mIdle, inSize, &Block::mSize); idle != mIdle.end())
        {
            mWhereInUse.emplace(idle->mMemory.get(), idle);
            mIdleBytes -= inSize;
            mInUse.splice(mInUse.begin(), mIdle, idle);
            return idle->mMemory.get();
        }

        lock.unlock();
        std::list<Block> fresh;
        fresh.push_back(NewBlock(inSize));
        void* const memory = fresh.front().mMemory.get();
        if (!memory)
            return nullptr;
        lock.lock();
        mWhereInUse.emplace(memory, fresh.begin()); // Before the splice: if it throws, the block goes back at once.
        mInUse.splice(mInUse.begin(), fresh);
        return memory;
    }

    void Free(void* inMemory)
    {
        std::list<Block> surplus; // Goes back to the system after the lock.
        const std::lock_guard lock(mMutex);

        const auto where = mWhereInUse.find(inMemory);
        if (where == mWhereInUse.end())
            return;
        const auto block = where->second;
        mWhereInUse.erase(where);
        mIdleBytes += block->mSize;
        mIdle.splice(mIdle.begin(), mInUse, block);

        while (mIdleBytes > kIdleByteLimit || mIdle.size() > kIdleBlockLimit)
        {
            mIdleBytes -= mIdle.back().mSize;
            surplus.splice(surplus.end(), mIdle, std::prev(mIdle.end()));
        }
    }

    std::size_t CountInUse()
    {
        const std::lock_guard lock(mMutex);
        return mInUse.size();
    }

    std::size_t CountIdle()
    {
        const std::lock_guard lock(mMutex);
        return mIdle.size();
    }

private:
    std::mutex mMutex;
    std::list<Block> mInUse;
    /// A frame cache holds hundreds of blocks, which a free would otherwise look through.
    std::unordered_map<void*, std::list<Block>::iterator> mWhereInUse;
    std::list<Block> mIdle; ///< The most recently freed first.
    std::size_t mIdleBytes = 0;
};

} // namespace

void* QR_AllocateTransientMemoryBlock(std::size_t inSize)
{
    if (inSize == 0 || velacore::debug::ShouldFail("media.memory"))
        return nullptr;
    return velacore::Immortal<Pool>().Allocate(inSize);
}

void QR_FreeTransientMemoryBlock(void* inBlock)
{
    velacore::Immortal<Pool>().Free(inBlock);
}

std::size_t QR_CountBlocksInUse()
{
    return velacore::Immortal<Pool>().CountInUse();
}

std::size_t QR_CountIdleBlocks()
{
    return velacore::Immortal<Pool>().CountIdle();
}
