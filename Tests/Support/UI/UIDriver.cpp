/*
 * Answers the dialogs that the code under test opens, although that code blocks until they close.
 * Tests queue answers, and the Watcher, an event filter on the application, sees a dialog being
 * shown and posts a call to Attend, which the dialog's own event loop then runs. Attend takes the
 * oldest answer, runs it and rejects the dialog if it is still open. Failures inside an answer
 * become test failures there, and the destructor reports answers that were left over.
 */
#include "UserInput.h"

#include "Application.h"

#include "Support/Files.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <deque>
#include <iostream>

/// The toolkit is not instrumented, and its own threads (image scaling, folder listing) lock in a way that
/// ThreadSanitizer does not see. Only the toolkit's own calls into the C library are left unwatched.
/// Nor does it see the count by which the C++ library frees an exception that a failed decode has passed from one
/// thread to another.
extern "C" const char* __tsan_default_suppressions()
{
    // ThreadSanitizer's runtime finds this function by its plain C name and splits the text at the
    // line ends.
    return "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libQt6Gui.so\n"
           "race:std::__exception_ptr::exception_ptr::_M_release\n";
}

namespace Testing {
namespace {

using UserInput::As;
using Answer = std::function<void(QDialog&)>;

constexpr QSize kFirstScreenSize(1280, 1000);

/// Leaves out the offscreen platform's remarks on what it cannot do.
void PrintToolkitMessage(QtMsgType, const QMessageLogContext&, const QString& inText)
{
    if (!inText.startsWith("This plugin does not support"))
        std::cerr << inText.toStdString() << '\n';
}

void TypeOrCancel(QDialog& ioDialog, const std::optional<std::string>& inText)
{
    // An empty string is still typed, which clears the edit, and accepted; only a missing value
    // cancels.
    if (inText)
        UserInput::Type(*ioDialog.findChild<QLineEdit*>(), *inText);
    // An open completion list would take the key that follows, and the dialog would stay open.
    if (QWidget* completions = QApplication::activePopupWidget())
        completions->hide();
    UserInput::PressKey(ioDialog, inText ? Qt::Key_Return : Qt::Key_Escape);
    EXPECT_FALSE(ioDialog.isVisible()) << "The dialog refused " << inText.value_or("to be cancelled");
}

} // namespace

class UIDriver::Watcher final : public QObject
{
public:
    Watcher()
    {
        // The file dialog remembers its last folder there.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(mSettings.Path()));
        // Needs the application to exist already, so a Watcher can be made only after
        // RequireApplication.
        QCoreApplication::instance()->installEventFilter(this);
    }

    void NotePrompt(const QDialog& inDialog, const QString& inText)
    {
        mPrompts.push_back((inDialog.windowTitle() + ": " + inText).toStdString());
    }

    // Taken from the front, added at the back. An answer queued by a running script thus comes
    // after those already waiting.
    std::deque<Answer> mAnswers;
    std::vector<std::string> mPrompts;

private:
    bool eventFilter(QObject* ioObject, QEvent* inEvent) override
    {
        auto* dialog = inEvent->type() == QEvent::Show ? qobject_cast<QDialog*>(ioObject) : nullptr;
        // The show event arrives before the dialog is up and running, so the work is put off to
        // the next turn of the event loop. With the dialog as context, the call is dropped if the
        // dialog is destroyed first.
        if (dialog)
            QTimer::singleShot(0, dialog, [this, dialog] { Attend(*dialog); });
        return false;
    }

    void Attend(QDialog& ioDialog)
    {
        try
        {
            if (mAnswers.empty())
                throw std::logic_error("Nothing has been queued for it");
            // Leaves the queue before it runs, because it may open a further dialog, whose own
            // Attend then runs inside this one and has to find the next answer in front.
            const Answer answer = std::move(mAnswers.front());
            mAnswers.pop_front();
            UserInput::Activate(ioDialog);
            Settle();
            answer(ioDialog);
        }
        catch (const std::exception& exception)
        {
            // Caught here, since an exception must not pass through Qt's event loop.
            ADD_FAILURE() << "In the window \"" << ioDialog.windowTitle().toStdString() << "\": " << exception.what();
        }
        // Ends the dialog's loop even after a failure; otherwise the code that opened it would
        // wait forever.
        if (ioDialog.isVisible())
            ioDialog.reject();
    }

    TemporaryFolder mSettings;
};

UIDriver::UIDriver()
{
    // Has to be set before the application is created, which is when Qt picks its platform. A
    // value from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(PrintToolkitMessage);
    velaui::detail::RequireApplication();
    velaui::detail::OverrideScreenSize(kFirstScreenSize);
    mWatcher = std::make_unique<Watcher>();
}

UIDriver::~UIDriver()
{
    // Does not stop the test, so the screen size is still given back below.
    EXPECT_EQ(mWatcher->mAnswers.size(), 0u) << "Fewer windows opened than expected";
    velaui::detail::OverrideScreenSize(std::nullopt);
}

void UIDriver::SetScreenSize(int inWidth, int inHeight)
{
    velaui::detail::OverrideScreenSize(QSize(inWidth, inHeight));
}

void UIDriver::OnNextWindow(std::function<void(UIWindow&)> inScript)
{
    mWatcher->mAnswers.push_back([script = std::move(inScript)](QDialog& ioDialog) {
        // Lives only as long as the script runs, so the script must not keep a reference to it.
        UIWindow window(ioDialog);
        script(window);
    });
}

void UIDriver::AnswerInputBox(std::optional<std::string> inText)
{
    mWatcher->mAnswers.push_back([this, inText](QDialog& ioDialog) {
        // As throws for a dialog of another kind before anything is noted, so Prompts lists just
        // the boxes that matched their answer.
        mWatcher->NotePrompt(ioDialog, As<QInputDialog>(ioDialog).labelText());
        TypeOrCancel(ioDialog, inText);
    });
}

void UIDriver::AnswerMessageBox(const std::string& inButton)
{
    mWatcher->mAnswers.push_back([this, inButton](QDialog& ioDialog) {
        const auto& box = As<QMessageBox>(ioDialog);
        mWatcher->NotePrompt(box, box.text());
        for (QAbstractButton* button : box.buttons())
        {
            // The text may mark a shortcut letter: "&Yes" has to match "Yes".
            if (button->text().remove('&').toStdString() == inButton)
                return UserInput::Click(*button);
        }
        throw std::logic_error("There is no button " + inButton);
    });
}

void UIDriver::AnswerFileDialog(std::optional<std::string> inPath)
{
    mWatcher->mAnswers.push_back([this, inPath](QDialog& ioDialog) {
        mWatcher->NotePrompt(ioDialog, As<QFileDialog>(ioDialog).selectedNameFilter());
        TypeOrCancel(ioDialog, inPath);
    });
}

const std::vector<std::string>& UIDriver::Prompts() const
{
    return mWatcher->mPrompts;
}

void UIDriver::Settle()
{
    // Twice, for the repaints that the first round's tasks have asked for.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace Testing
