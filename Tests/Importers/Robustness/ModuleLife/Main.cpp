// module-life CLIP (fail N | throw N | exit | unload): a host for the tests that need a fresh process each time.

#include "Scenarios.h"

#include "Host/Module.h"
#include "velacore/Immortal.h"

#include <unistd.h>

#include <vector>

int main(int inCount, char** inWords)
{
    constexpr unsigned kSecondsOfAHang = 120;
    alarm(kSecondsOfAHang);

    const std::vector<std::string> words(inWords, inWords + inCount);
    const std::string& clipPath = words.at(1);
    const std::string& scenario = words.at(2);
    velacore::Immortal<Host::XercesScope>();

    if (scenario == "exit")
        Testing::ExitWhileDecoding(clipPath);
    if (scenario == "unload")
        Testing::UnloadWhileDecoding(clipPath);
    Testing::LiveWithFault(clipPath, std::stoi(words.at(3)), scenario == "throw");
}
