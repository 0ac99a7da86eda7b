/*
 * Makes the user's paths absolute and writes files through Kiln::File, turning each failed result
 * into a FileError that quotes the path as given. An OutputFile creates its file on construction,
 * takes Write calls and ends with Commit; WriteWholeFile runs these three steps in order.
 */
#include "Files.h"

#include "Reporting.h"

#include <filesystem>

using namespace velacore;
namespace fs = std::filesystem;

namespace Host {

std::string ResolvePath(const std::string& inPath)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(inPath, error);
    // Only the folder is canonicalised. The last name is joined on again unresolved, so a clip
    // that is itself a symbolic link keeps its own name and folder. After a failure of absolute
    // this step is skipped, which keeps the first error for the message.
    const fs::path folder = error ? fs::path() : fs::weakly_canonical(absolute.parent_path(), error);
    if (error)
        throw FileError(inPath, error.message());

    // Paths travel as UTF-16. One that does not survive the way there would name another file.
    std::string path = folder / absolute.filename();
    if (UTF16ToUTF8(UTF8ToUTF16(path)) != path)
        throw FileError(inPath, "the path is not valid UTF-8");
    return path;
}

OutputFile::OutputFile(std::string inPath) : mPath(std::move(inPath))
{
    // mPath keeps the user's spelling for messages; only Create sees the resolved path.
    Check(mFile.Create(UTF8ToUTF16(ResolvePath(mPath))));
}

void OutputFile::Write(const void* inBytes, std::size_t inSize)
{
    Check(mFile.Write(inBytes, inSize));
}

void OutputFile::Commit()
{
    Check(mFile.Close());
}

void OutputFile::Check(Result inResult) const
{
    if (ResultFailed(inResult))
        throw FileError(mPath, std::string("cannot write: ") + Kiln::DescribeFileResult(inResult));
}

void WriteWholeFile(const std::string& inPath, std::string_view inBytes)
{
    OutputFile file(inPath);
    file.Write(inBytes.data(), inBytes.size());
    file.Commit();
}

} // namespace Host
