#include "filereplace.h"
#include "inputpaths.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
std::filesystem::path nativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Renames from over to, replacing an existing to in one step (QFile::rename refuses to):
// rename(2) on POSIX, MoveFileEx with MOVEFILE_REPLACE_EXISTING on Windows.
bool renameReplacing(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    return !error;
}

// Writes all of content to the open file, on to the disk, and closes it; false if any of it failed
// (a full disk, a file size limit).
bool writeAndClose(QFile &file, const QByteArray &content)
{
    bool written = file.write(content) == content.size() && file.flush();
#ifdef Q_OS_UNIX
    written = written && ::fsync(file.handle()) == 0;
#endif
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

bool ownedByUser(const QFileInfo &info)
{
#ifdef Q_OS_UNIX
    return info.ownerId() == ::geteuid();
#else
    Q_UNUSED(info);
    return true;
#endif
}

// A file made from source is created for its owner alone: until it has source's group, the
// group a shared folder gives new files (one source's readers may not belong to) must not open it.
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QFileDevice::Permissions creationPermissions(const QString &source)
{
    return source.isEmpty() ? newFilePermissions : ownerOnly;
}

#ifndef Q_OS_UNIX
// The owner's, group's and others' bits; the current user's are a view of them, not more.
QFileDevice::Permissions permissionsOf(const QString &path)
{
    return QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}
#endif

// Gives the new, still empty file source's exact mode and its group; where the user may not
// give that group, the file stays the user's alone.
void takeAccessOf(QFile &file, const QString &source)
{
    if (source.isEmpty())
        return;
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(source).constData(), &status) != 0)
        return;
    if (::fchown(file.handle(), uid_t(-1), status.st_gid) == 0)
        ::fchmod(file.handle(), status.st_mode & 07777);
    else
        ::fchmod(file.handle(), status.st_mode & 0700);
#else
    file.setPermissions(permissionsOf(source));
#endif
}
} // namespace

OpenResult openOrdinaryFile(QFile &file, QIODevice::OpenMode mode, qint64 limit)
{
#ifdef Q_OS_UNIX
    // Not blocking: a FIFO opened for reading would wait for a writer before fstat could tell.
    const int access = mode & QIODevice::WriteOnly ? O_RDWR : O_RDONLY;
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? OpenResult::Missing : OpenResult::CannotOpen;
    struct stat status;
    OpenResult result = OpenResult::Opened;
    if (::fstat(fd, &status) != 0)
        result = OpenResult::CannotOpen;
    else if (!S_ISREG(status.st_mode))
        result = OpenResult::NotOrdinary;
    else if (status.st_size > limit)
        result = OpenResult::TooLarge;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0
             || !file.open(fd, mode, QFileDevice::AutoCloseHandle))
        result = OpenResult::CannotOpen;
    if (result != OpenResult::Opened)
        ::close(fd);
    return result;
#else
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return OpenResult::Missing;
    if (!info.isFile())
        return OpenResult::NotOrdinary;
    if (info.size() > limit)
        return OpenResult::TooLarge;
    return file.open(mode) ? OpenResult::Opened : OpenResult::CannotOpen;
#endif
}

QString notReadReason(OpenResult result)
{
    switch (result) {
    case OpenResult::Missing:
        return QStringLiteral("The file does not exist.");
    case OpenResult::NotOrdinary:
        return QStringLiteral("It is not an ordinary file (a folder, a device, a FIFO or a socket): it is not read.");
    case OpenResult::TooLarge:
        return QStringLiteral("It is larger than %1 MiB: it is not read.").arg(readFileLimit / (1024 * 1024));
    case OpenResult::Opened:
    case OpenResult::CannotOpen:
        break;
    }
    return QString();
}

OpenResult readWholeFile(const QString &path, QByteArray &content)
{
    QFile file(path);
    const OpenResult result = openOrdinaryFile(file, QIODevice::ReadWrite);
    if (result == OpenResult::Opened) {
        content = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return OpenResult::CannotOpen;
    }
    return result;
}

bool nameTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool createNewFile(QFile &file, QFileDevice::Permissions permissions)
{
    if (nameTaken(file.fileName()) && !QFile::remove(file.fileName()))
        return false;
    // NewOnly creates exclusively (O_EXCL): it never follows a link, nor opens a file that is there.
    return file.open(QIODevice::ReadWrite | QIODevice::NewOnly, permissions);
}

ReplaceResult replaceFileContent(const QString &temporaryPath, const QByteArray &content, const QString &targetPath)
{
    const QString source = QFileInfo::exists(targetPath) ? targetPath : QString();
    QFile temporary(temporaryPath);
    // From its creation the new text is no more readable than the file it replaces, whose place
    // it takes with its exact mode (the umask may have taken some) and group.
    if (!createNewFile(temporary, creationPermissions(source)))
        return ReplaceResult::CannotOpenTemporary;
    takeAccessOf(temporary, source);
    if (!writeAndClose(temporary, content)) {
        temporary.remove();
        return ReplaceResult::CannotWriteTemporary;
    }
    if (!renameReplacing(temporaryPath, targetPath))
        return ReplaceResult::CannotReplace;
    return ReplaceResult::Replaced;
}

WriteResult writeNewFile(const QString &path, const QByteArray &content, const QString &source)
{
    QFile file(path);
    if (!createNewFile(file, creationPermissions(source)))
        return WriteResult::CannotOpen;
    takeAccessOf(file, source);
    return writeAndClose(file, content) ? WriteResult::Written : WriteResult::CannotWrite;
}

BackupCopy keepBackupCopy(const QString &dir, const QString &baseName, const QByteArray &bytes, const QString &source)
{
    for (int n = 1; n <= 100; ++n) {
        const QString name = backupFileName(baseName, n);
        QFile file(dir + QLatin1Char('/') + name);
        const QFileInfo info(file);
        if (nameTaken(file.fileName())) {
            if (!info.isSymLink() && ownedByUser(info) && info.size() == bytes.size()
                && openOrdinaryFile(file, QIODevice::ReadOnly) == OpenResult::Opened && file.readAll() == bytes)
                return {name, false};
            continue;
        }
        // NewOnly: a file that appeared meanwhile is not overwritten either.
        if (!file.open(QIODevice::ReadWrite | QIODevice::NewOnly, creationPermissions(source)))
            return {};
        takeAccessOf(file, source);
        if (!writeAndClose(file, bytes)) {
            file.remove();
            return {};
        }
        return {name, true};
    }
    return {};
}

bool renameWithoutReplacing(const QString &from, const QString &to)
{
#ifdef Q_OS_UNIX
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#if defined(Q_OS_LINUX) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system without that rename: a second name, then the first one removed. link()
    // fails on a taken name, and on Linux it links a link itself, not what it names.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
#else
    return !nameTaken(to) && renameReplacing(from, to);
#endif
}
