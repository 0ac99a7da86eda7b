#pragma once

// The pool behind transient blocks and frames. It keeps a bounded amount of idle memory, because faulting in a
// fresh 35 MB for each frame would cost more than filling it. For any thread.

#include <cstddef>
#include <memory>

/// Aligned to 64 bytes and not cleared. Null for a size of 0, or without memory. Fault site "media.memory".
void* QR_AllocateTransientMemoryBlock(std::size_t inSize);
void QR_FreeTransientMemoryBlock(void* inBlock);

/// Blocks that are handed out, those of frames included: 0 when nothing has leaked.
std::size_t QR_CountBlocksInUse();

/// Blocks that the pool keeps for reuse.
std::size_t QR_CountIdleBlocks();

struct QR_BlockDeleter
{
    void operator()(std::byte* inBlock) const { QR_FreeTransientMemoryBlock(inBlock); }
};

/// Owns a block.
class QR_TransientBlock
{
public:
    explicit QR_TransientBlock(std::size_t inSize)
        : mMemory(static_cast<std::byte*>(QR_AllocateTransientMemoryBlock(inSize)))
    {
    }

    bool IsValid() const { return mMemory != nullptr; }
    std::byte* Get() const { return mMemory.get(); }

private:
    std::unique_ptr<std::byte, QR_BlockDeleter> mMemory;
};
