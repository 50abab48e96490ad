#include "childprocess.h"

#include <QFile>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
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
    process->setChildProcessModifier([taken] {
        ::setpgid(0, 0);
        ::umask(::umask(0) | taken);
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
