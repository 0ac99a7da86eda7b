#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace VireoSDK {

static_assert(std::endian::native == std::endian::little, "Clip files are read and written without swapping.");

/// Takes values off the front of bytes from outside. Asking for more than is left gives zeros and marks the view.
class ByteView
{
public:
    explicit ByteView(std::string_view inBytes) : mRest(inBytes) {}

    std::string_view Take(std::size_t inSize)
    {
        mOverrun = mOverrun || inSize > mRest.size();
        const std::string_view bytes = mOverrun ? std::string_view() : mRest.substr(0, inSize);
        mRest.remove_prefix(mOverrun ? mRest.size() : inSize);
        return bytes;
    }

    template <class T>
    T Take()
    {
        T value{};
        if (const std::string_view bytes = Take(sizeof value); !mOverrun)
            std::memcpy(&value, bytes.data(), sizeof value);
        return value;
    }

    bool IsEmpty() const { return mRest.empty(); }
    bool WasOverrun() const { return mOverrun; }

private:
    std::string_view mRest;
    bool mOverrun = false;
};

} // namespace VireoSDK
