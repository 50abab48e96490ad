#include "childprocess.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

void runInOwnProcessGroup(QProcess *process, const QString &input)
{
#ifdef Q_OS_UNIX
    mode_t kept = 0777;
    struct stat source;
    if (!input.isEmpty() && ::stat(QFile::encodeName(input).constData(), &source) == 0) {
        kept = source.st_mode & 0777;
        // A folder with the setgid bit gives new files its group; any other, the user's.
        struct stat folder;
        const QByteArray dir = QFile::encodeName(process->workingDirectory());
        const gid_t newFilesGroup = ::stat(dir.constData(), &folder) == 0 && (folder.st_mode & S_ISGID)
                                        ? folder.st_gid : ::getegid();
        if (source.st_gid != newFilesGroup)
            kept &= 0700;
    }
    // The owner's bits stay: the dialog itself reads and writes what the program creates.
    const mode_t taken = 0077 & ~kept;
    const pid_t dialog = ::getpid();
    process->setChildProcessModifier([dialog, taken] {
        ::setpgid(0, 0);
        ::umask(::umask(0) | taken);
#ifdef Q_OS_LINUX
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The dialog may have died before the line above: then nobody would kill the program.
        if (::getppid() != dialog)
            ::_exit(127);
#endif
    });
#else
    Q_UNUSED(process);
    Q_UNUSED(input);
#endif
}

void killProgram(QProcess *process)
{
#ifdef Q_OS_UNIX
    // The group has the program's id; the program's own end is still reported by its QProcess.
    const qint64 pid = process->processId();
    if (process->state() != QProcess::NotRunning && pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
#endif
    process->kill();
}

#ifdef Q_OS_UNIX
namespace {
// A signal handler may do almost nothing: it writes the signal's number into a socket, whose
// other end the event loop watches.
int signalSocket[2] = {-1, -1};

extern "C" void forwardSignal(int number)
{
    const int savedErrno = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[0], &byte, 1);
    errno = savedErrno;
}

struct Owner
{
    QPointer<QObject> object;
    std::function<void()> endRun;
};

QList<Owner> &owners()
{
    static QList<Owner> list;
    return list;
}

void endProcess()
{
    char number = 0;
    if (::read(signalSocket[1], &number, 1) != 1)
        return;
    for (const Owner &owner : owners()) {
        if (owner.object)
            owner.endRun();
    }
    ::signal(number, SIG_DFL);
    ::raise(number);
}

void installHandlers()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0)
        return;
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action = {};
        struct sigaction previous = {};
        action.sa_handler = forwardSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(number, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction(number, &action, nullptr);
    }
}

// The event loop's watch on the socket; it belongs to the application object and goes with it.
void watchSignalSocket()
{
    static QPointer<QSocketNotifier> notifier;
    if (notifier || signalSocket[1] < 0)
        return;
    notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] { endProcess(); });
}
} // namespace
#endif

void endRunOnTerminationSignal(QObject *owner, std::function<void()> endRun)
{
#ifdef Q_OS_UNIX
    static const bool installed = (installHandlers(), true);
    Q_UNUSED(installed);
    watchSignalSocket();
    owners().removeIf([](const Owner &o) { return o.object.isNull(); });
    owners().append({owner, std::move(endRun)});
#else
    Q_UNUSED(owner);
    Q_UNUSED(endRun);
#endif
}
