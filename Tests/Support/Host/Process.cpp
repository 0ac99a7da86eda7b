/*
 * Runs a child process to its end and returns its status with what it wrote. Output goes to files
 * in a temporary folder, so a child that writes much cannot block on a full pipe.
 */
#include "Support/Process.h"

#include "Support/Files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Testing {

ProcessResult RunProcess(std::vector<std::string> inWords)
{
    // These pointers refer into inWords, which must hold at least the program's name; the null
    // pointer ends the list, as argv requires.
    std::vector<char*> words;
    for (std::string& word : inWords)
        words.push_back(word.data());
    words.push_back(nullptr);

    const TemporaryFolder folder;
    const std::string output = folder / "output";
    const std::string errors = folder / "errors";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT, DEFFILEMODE);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT, DEFFILEMODE);

    pid_t child = 0;
    const int error = posix_spawnp(&child, words.front(), &actions, nullptr, words.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (error != 0 || waitpid(child, &status, 0) != child)
        throw std::runtime_error("Cannot run " + inWords.front());
    // An exit code of 3 gives 3, and an end by signal 11 gives -11. The files are read before the
    // folder goes.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), ReadFile(output), ReadFile(errors)};
}

} // namespace Testing
