/*
 * Brings the toolkit up at the library's first use and takes its state down with the application.
 * RequireApplication adopts the application the process already has or makes one for the calling
 * thread, then installs the style, the task queue and, last, the thread id that
 * IsApplicationThread compares. Tasks given to the dispatcher pass through the queue into that
 * thread's event loop. TearDown clears the thread id, so that a later call sets up again.
 */
#include "Application.h"

#include "NodeInternals.h"
#include "Style.h"

#include "velacore/Diagnostics.h"
#include "velacore/Exception.h"
#include "velacore/Immortal.h"
#include "velacore/Threads.h"

#include <QApplication>
#include <QThread>

#include <clocale>
#include <deque>
#include <thread>

namespace velaui::detail {
namespace {

using velacore::threads::Task;

constexpr std::string_view kLogContext = "velaui";
constexpr int kToolkitTraceLevel = 1;
constexpr char kDisplayPlatform[] = "xcb";
constexpr char kNoDisplayPlatform[] = "minimal";

/// Runs the tasks of CallFromMainThread in the event loop.
class MainThreadQueue final : public QObject
{
public:
    MainThreadQueue()
    {
        // One event is posted for each task, under the lock that guards the deque, so customEvent
        // finds a task waiting for each event it gets.
        velacore::threads::SetMainThreadDispatcher([this](Task inTask) {
            const std::lock_guard lock(mMutex);
            mTasks.push_back(std::move(inTask));
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        });
    }

    ~MainThreadQueue() override { velacore::threads::SetMainThreadDispatcher({}); }

private:
    void customEvent(QEvent*) override
    {
        std::unique_lock lock(mMutex);
        const Task task = std::move(mTasks.front());
        mTasks.pop_front();
        // Released before the call, since a task may itself queue another and the mutex is not
        // recursive.
        lock.unlock();
        Guarded(task);
    }

    std::mutex mMutex;
    std::deque<Task> mTasks;
};

struct Library
{
    std::mutex mSetUpMutex;
    // A default id, which no running thread has, means that the library is not set up.
    std::atomic<std::thread::id> mThread;
    std::unique_ptr<MainThreadQueue> mQueue;
};

Library& GetLibrary()
{
    return velacore::Immortal<Library>();
}

/// The application of a process that has none of its own.
class OwnApplication
{
public:
    OwnApplication()
    {
        // The toolkit aborts when none of the platforms starts. The last one always does, and stands for failure.
        mPlatforms = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? kDisplayPlatform : qgetenv("QT_QPA_PLATFORM");
        // With the variable unset this gives "xcb;minimal"; with "offscreen" it gives
        // "offscreen;minimal".
        mPlatforms.append(';').append(kNoDisplayPlatform);
        mArguments = {mProgram.data(), mOption.data(), mPlatforms.data(), nullptr};

        // The toolkit's constructor sets the locale from the environment. The name is copied
        // because a later setlocale may overwrite the returned text.
        const std::string hostLocale = std::setlocale(LC_ALL, nullptr);
        const QtMessageHandler hostHandler = qInstallMessageHandler(TraceToolkitMessage);
        mApplication.emplace(mArgumentCount, mArguments.data());
        qInstallMessageHandler(hostHandler);
        std::setlocale(LC_ALL, hostLocale.c_str());

        VELA_THROW_IF(QApplication::platformName() == kNoDisplayPlatform,
                      "No window can be opened: there is no display (DISPLAY is not set, or nothing answers there)");
        QApplication::setQuitOnLastWindowClosed(false);
    }

private:
    static void TraceToolkitMessage(QtMsgType, const QMessageLogContext&, const QString& inText)
    {
        VELA_TRACE(kLogContext, kToolkitTraceLevel, inText.toStdString());
    }

    QByteArray mProgram = "kestrel";
    QByteArray mOption = "-platform";
    QByteArray mPlatforms;
    int mArgumentCount = 3;
    std::array<char*, 4> mArguments{};
    // Declared last and so destroyed first: the application refers to the count and the arguments
    // for as long as it lives.
    std::optional<QApplication> mApplication;
};

/// Called as the application, whoever's it is, begins to go.
void TearDown()
{
    GetLibrary().mQueue.reset();
    DeleteRemainingNodeWidgets();
    // Cleared last, so that code run by the deletions above still passes RequireApplication.
    GetLibrary().mThread = std::thread::id();
}

} // namespace

void RequireApplication()
{
    if (IsApplicationThread())
        return;

    Library& library = GetLibrary();
    // The steps below run with this non-recursive mutex held and mThread unset, so none of them
    // may call RequireApplication.
    const std::lock_guard lock(library.mSetUpMutex);
    const QCoreApplication* existing = QCoreApplication::instance();
    VELA_THROW_IF(existing && existing->thread() != QThread::currentThread(),
                  "The user interface was called from a thread other than its own");

    // Thread-local, so that it goes on its own thread and, at exit, before the toolkit's static objects.
    thread_local std::optional<OwnApplication> sOwnApplication;
    // If the constructor throws, the optional stays empty and the next call tries again.
    if (!existing)
        sOwnApplication.emplace();
    VELA_THROW_IF(!qobject_cast<QApplication*>(QCoreApplication::instance()),
                  "No window can be opened: the process runs an application without widgets");

    InstallStyle();
    library.mQueue = std::make_unique<MainThreadQueue>();
    qAddPostRoutine(TearDown);
    library.mThread = std::this_thread::get_id();
}

bool IsApplicationThread()
{
    return GetLibrary().mThread == std::this_thread::get_id();
}

void Guarded(const std::function<void()>& inCall) noexcept
{
    try
    {
        inCall();
    }
    catch (const std::exception& exception)
    {
        velacore::logging::LogException(exception, kLogContext);
    }
    catch (...)
    {
        velacore::logging::LogException(std::runtime_error("An exception of unknown type"), kLogContext);
    }
}

} // namespace velaui::detail
