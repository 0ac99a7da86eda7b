#include "velacore/Guid.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>

namespace velacore::utility {
namespace {

/// Pages that are mapped but never written all read as one page of zeros, so a large mapping costs no memory.
class ZeroBytes
{
public:
    explicit ZeroBytes(std::size_t inSize)
        : mSize(inSize), mBytes(mmap(nullptr, inSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0))
    {
    }
    ZeroBytes(const ZeroBytes&) = delete;
    ~ZeroBytes()
    {
        if (mBytes != MAP_FAILED)
            munmap(mBytes, mSize);
    }

    std::string_view View() const
    {
        return mBytes == MAP_FAILED ? std::string_view() : std::string_view(static_cast<const char*>(mBytes), mSize);
    }

private:
    const std::size_t mSize;
    void* const mBytes;
};

TEST(GuidTest, BytesOfAnyLengthAreHashedToTheLast)
{
    // Lengths that the library's int cannot take, and one that its unsigned int cannot.
    for (const std::size_t size : {std::size_t{1} << 31 | 1, std::size_t{1} << 32 | 1})
    {
        SCOPED_TRACE(size);
        const ZeroBytes zeros(size);
        const std::string_view bytes = zeros.View();
        ASSERT_EQ(bytes.size(), size);
        const Guid whole = HashBytes(bytes);
        EXPECT_NE(whole, HashBytes(bytes.substr(0, 1)));
        EXPECT_NE(whole, HashBytes(bytes.substr(0, size - 1)));
    }
}

} // namespace
} // namespace velacore::utility
