#pragma once

#include "HostApi/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace Host {

struct BlockDeleter
{
    void operator()(void* inBlock) const;
};

/// Owns a block of the host's memory functions.
using Block = std::unique_ptr<void, BlockDeleter>;

/// A block of exactly these bytes; none for no bytes. Passes no fault site.
Block MakeBlock(std::string_view inBytes);
/// Empty for null.
std::string_view GetBlockBytes(const void* inBlock);
/// 0 when nothing has leaked.
std::size_t CountLiveBlocks();

/// Owns an array of host strings, and whatever the string suite puts into them.
class Strings
{
public:
    explicit Strings(const std::vector<std::u16string>& inTexts);
    Strings(const Strings&) = delete;
    ~Strings();

    CvSDKString* Data() { return mStrings.data(); }
    std::vector<std::u16string> GetTexts() const;

private:
    std::vector<CvSDKString> mStrings;
};

} // namespace Host
