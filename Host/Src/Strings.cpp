/*
 * Implements the string suite and the host's own list of such strings. Each string is a memory
 * block with a length, read through View and changed through Assign, which also releases the old
 * block. Strings fills its elements with Assign and frees them by assigning the empty text.
 */
#include "Host/Memory.h"

#include "SuiteTables.h"
#include "velacore/FaultInjection.h"

#include <bit>

using velacore::debug::ShouldFail;

namespace Host {
namespace {

/// What a CvSDKString holds. All zeros are the empty text.
struct StringContent
{
    void* mBlock;
    // Counted in char16_t units, not bytes, and without a terminator.
    std::size_t mLength;
};

std::u16string_view View(const CvSDKString& inString)
{
    const auto content = std::bit_cast<StringContent>(inString);
    return {static_cast<const char16_t*>(content.mBlock), content.mLength};
}

void Assign(CvSDKString& ioString, std::u16string_view inText)
{
    // The new block is made before the old one is given up, so a failed allocation leaves the
    // string unchanged. Empty text yields a null block.
    Block block = MakeBlock({reinterpret_cast<const char*>(inText.data()), inText.size() * sizeof(char16_t)});
    const Block replaced(std::bit_cast<StringContent>(ioString).mBlock);
    ioString = std::bit_cast<CvSDKString>(StringContent{block.release(), inText.size()});
}

SuiteResult FromUTF16(const char16_t* inText, CvSDKString* outString)
{
    if (ShouldFail("host.string"))
        return kSuiteFailed;
    // The old content is released, so the target must already be a valid string, if only an empty
    // one.
    Assign(*outString, inText);
    return kSuiteOK;
}

SuiteResult ToUTF16(const CvSDKString* inString, char16_t* outBuffer, std::uint32_t* ioLength)
{
    const std::u16string_view text = View(*inString);
    // The terminator needs room too: five units of text fail with a capacity of 5 and pass with 6.
    // A null buffer only asks for the length.
    if (ShouldFail("host.string") || (outBuffer && *ioLength <= text.size()))
        return kSuiteFailed;

    if (outBuffer)
        outBuffer[text.copy(outBuffer, text.size())] = u'\0';
    *ioLength = static_cast<std::uint32_t>(text.size());
    return kSuiteOK;
}

} // namespace

constinit const StringSuite kStringSuite = {{}, FromUTF16, ToUTF16};

Strings::Strings(const std::vector<std::u16string>& inTexts) : mStrings(inTexts.size())
{
    for (std::size_t i = 0; i < inTexts.size(); ++i)
        Assign(mStrings[i], inTexts[i]);
}

Strings::~Strings()
{
    for (CvSDKString& string : mStrings)
        Assign(string, {});
}

std::vector<std::u16string> Strings::GetTexts() const
{
    std::vector<std::u16string> texts;
    for (const CvSDKString& string : mStrings)
        texts.emplace_back(View(string));
    return texts;
}

} // namespace Host
