#pragma once

// Each of these is modal over the dialog in front, if there is one, and returns when the user has answered.
// Texts are shown as they are: localise them first.

#include "velacore/Strings.h"

#include <optional>
#include <vector>

namespace velaui::dialogs {

enum class MessageboxAnswer
{
    Yes = 16,
    No = 64 ///< Also for Escape and the close box.
};

/// Asks a question whose default answer is No.
MessageboxAnswer Messagebox(velacore::UTF16View inTitle, velacore::UTF16View inText);

void SimpleErrorMessageBox(velacore::UTF16View inTitle, velacore::UTF16View inText);

/// Asks for one line of text. Nothing when the user cancels.
std::optional<velacore::UTF16String> SimpleInputBox(velacore::UTF16View inTitle, velacore::UTF16View inLabel,
                                                    int inMaxLength);

struct FileDialogFilterInfo
{
    velacore::UTF16String mDescription;
    velacore::UTF16String mExtension; ///< Without its dot.
};

enum class FileDialogResult
{
    Cancelled = 0,
    Chosen = 1
};

/// Lets the user choose one file that exists.
class OS_FileOpenDialog
{
public:
    explicit OS_FileOpenDialog(std::vector<FileDialogFilterInfo> inFilters) : mFilters(std::move(inFilters)) {}

    void SetWindowTitle(velacore::UTF16View inTitle) { mTitle = inTitle; }
    FileDialogResult RunModal();
    /// The full path of the chosen file.
    const velacore::UTF16String& GetFile() const { return mFile; }

private:
    std::vector<FileDialogFilterInfo> mFilters;
    velacore::UTF16String mTitle;
    velacore::UTF16String mFile;
};

} // namespace velaui::dialogs
