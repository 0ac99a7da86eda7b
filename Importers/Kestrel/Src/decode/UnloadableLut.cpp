/*
 * Looks for a reason by ruling causes out in turn, and answers with the first that applies: path
 * length, extension, then whether the file opens. The two checks on the path alone come before the
 * disk is touched.
 */
#include "UnloadableLut.h"

#include "ClipFiles.h"
#include "Kiln/File.h"
#include "velacore/FileUtils.h"
#include "velacore/SidecarLimits.h"

namespace Kestrel {

std::string DescribeUnloadableLut(velacore::UTF16View inPath, velacore::UTF16View inFolder)
{
    // A path that starts with the separator is absolute, and the folder is ignored.
    const velacore::UTF16String path =
        inPath.starts_with(velacore::kPathSeparator) ? velacore::UTF16String(inPath) : JoinPath(inFolder, inPath);
    if (!velacore::sidecar::IsWithinPathLimits(velacore::UTF16ToUTF8(path)))
        return "its path is longer than the system takes";
    if (!velacore::utility::FileUtils::HasExtensionIgnoringCase(path, ".cube"))
        return "only a .cube file is loaded";
    Kiln::File file;
    if (const velacore::Result result = file.Open(path); velacore::ResultFailed(result))
        return Kiln::DescribeFileResult(result);
    // Path, extension and opening have all passed, which leaves the contents.
    return "it holds no LUT that can be read";
}

} // namespace Kestrel
