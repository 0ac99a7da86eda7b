/*
 * Hands out blocks of bytes whose size lies in a header just before them, so a bare pointer is
 * enough to find the size or free the block. The suite table and MakeBlock share one allocator,
 * and DisposeBlock serves both. A pointer that did not come from here must not be passed in.
 */
#include "Host/Memory.h"

#include "SuiteTables.h"
#include "velacore/FaultInjection.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace Host {
namespace {

/// Lies just before a block's bytes.
struct alignas(std::max_align_t) BlockHeader
{
    std::uint32_t mSize;
};

std::atomic<std::size_t> gLiveBlocks{0};

void* Allocate(std::uint32_t inSize)
{
    // The header's alignment pads its size, so the bytes after it are aligned for ordinary types
    // too.
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + inSize));
    if (!header)
        return nullptr;
    header->mSize = inSize;
    ++gLiveBlocks;
    return header + 1;
}

void* NewBlock(std::uint32_t inSize)
{
    return velacore::debug::ShouldFail("host.block") ? nullptr : Allocate(inSize);
}

std::uint32_t GetBlockSize(void* inBlock)
{
    return static_cast<std::uint32_t>(GetBlockBytes(inBlock).size());
}

void DisposeBlock(void* inBlock)
{
    if (!inBlock)
        return;
    std::free(static_cast<BlockHeader*>(inBlock) - 1);
    --gLiveBlocks;
}

} // namespace

constinit const MemoryFuncs kMemoryFuncs = {NewBlock, nullptr, GetBlockSize, DisposeBlock};

void BlockDeleter::operator()(void* inBlock) const
{
    DisposeBlock(inBlock);
}

Block MakeBlock(std::string_view inBytes)
{
    // No bytes means no block; GetBlockBytes turns the null pointer back into an empty view.
    if (inBytes.empty())
        return nullptr;

    // The header holds 32 bits of size, so a longer input is treated as a failed allocation
    // instead of being cut.
    Block block(inBytes.size() <= UINT32_MAX ? Allocate(static_cast<std::uint32_t>(inBytes.size())) : nullptr);
    if (!block)
        throw std::bad_alloc();
    std::memcpy(block.get(), inBytes.data(), inBytes.size());
    return block;
}

std::string_view GetBlockBytes(const void* inBlock)
{
    if (!inBlock)
        return {};
    return {static_cast<const char*>(inBlock), (static_cast<const BlockHeader*>(inBlock) - 1)->mSize};
}

std::size_t CountLiveBlocks()
{
    return gLiveBlocks;
}

} // namespace Host
