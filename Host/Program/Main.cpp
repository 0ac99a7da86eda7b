#include "Commands.h"
#include "Reporting.h"

#include <csignal>
#include <iostream>

int main(int inCount, char** inWords)
{
    // A file-size limit is to fail the write, which cleans up after itself, and not to end the process.
    std::signal(SIGXFSZ, SIG_IGN);

    Host::Arguments arguments;
    try
    {
        if (const std::optional<int> status = Host::ParseCommandLine(inCount, inWords, arguments))
            return *status;

        Host::StartDiagnostics(static_cast<int>(arguments.mTraceLevel));
        arguments.mCommand(arguments);
        if (!std::cout.flush())
            throw Host::FileError("standard output", "cannot write");
        return EXIT_SUCCESS;
    }
    catch (const std::exception& failure)
    {
        Host::PrintError(Host::DescribeFailure(failure, arguments.mClip));
        return EXIT_FAILURE;
    }
}
