#ifndef MORVEL_FILEREPLACE_H
#define MORVEL_FILEREPLACE_H

#include <QByteArray>
#include <QFileDevice>
#include <QString>

class QFile;

// Structures live in shared group folders, where a colleague may have put anything under a job
// file's name: a link to another file, a file of his own, a FIFO. So every file the dialog writes
// there is created anew and exclusively (never opened through a link, never another's file reused),
// with no more permission than the file it comes from, and every file it reads must be an ordinary
// file of bounded size.

// No file larger than this is read: the dialog holds what it reads in memory.
constexpr qint64 readFileLimit = 64 * 1024 * 1024;

// Permissions for a job file that copies nothing private: what the umask leaves of read-write.
constexpr QFileDevice::Permissions newFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther;

// How a file to be read was found. Only an ordinary file is opened: a FIFO would never answer, a
// device never end. The kind and size are checked on the open file, so nothing can be swapped in
// between.
enum class OpenResult { Opened, Missing, NotOrdinary, TooLarge, CannotOpen };

// Opens the file (its name set) with mode, when it is an ordinary file of at most limit bytes.
OpenResult openOrdinaryFile(QFile &file, QIODevice::OpenMode mode, qint64 limit = readFileLimit);

// Why a file was not read, for the log; empty for Opened and CannotOpen, which their messages say.
QString notReadReason(OpenResult result);

// The whole content of an ordinary file, opened read-write as every file of the program.
OpenResult readWholeFile(const QString &path, QByteArray &content);

// Creates the file (its name set) anew and opens it read-write: whatever stands under the name (a
// file, a link, a FIFO) is removed first, and the new file is created exclusively, so a link or a
// file that appears meanwhile makes it fail instead of being written through. false when the name
// cannot be freed or the file not created.
bool createNewFile(QFile &file, QFileDevice::Permissions permissions = newFilePermissions);

// Puts new content in the place of a file through a temporary file, created anew with the target's
// permissions, written completely and flushed to disk, given the target's mode and group, then
// renamed over the target in one step. Until that last step the target keeps its old content.
enum class ReplaceResult {
    Replaced,
    CannotOpenTemporary, // nothing was written; the target is unchanged
    CannotWriteTemporary, // the incomplete temporary file has been removed; the target is unchanged
    CannotReplace // the temporary file holds the new content; the target is unchanged
};

ReplaceResult replaceFileContent(const QString &temporaryPath, const QByteArray &content, const QString &targetPath);

// A file the dialog writes anew (morvel.par, morvel.in), created as createNewFile does. Written
// means that every byte reached the file. A file made from source (a copy of it) gets source's
// mode and group, and is the user's alone where it cannot have that group: a shared folder gives
// new files its own group, which may hold readers the source's group does not. No source: the
// permissions the umask leaves.
enum class WriteResult { Written, CannotOpen, CannotWrite };

WriteResult writeNewFile(const QString &path, const QByteArray &content, const QString &source = QString());

// Keeps a copy of bytes (a file about to be rewritten) in dir, under the first of the names
// backupFileName(baseName, 1 to 100) that is free or already holds exactly these bytes as an
// ordinary file of the user's own (a link or another's file is no copy the user can count on).
// An existing file is never overwritten; a new copy gets source's access as writeNewFile gives it.
// name is empty when no copy could be kept.
struct BackupCopy
{
    QString name;
    bool madeNow = false;
};

BackupCopy keepBackupCopy(const QString &dir, const QString &baseName, const QByteArray &bytes,
                          const QString &source = QString());

// Whether anything stands under the name: a file, a folder, or a link, even one to nothing.
bool nameTaken(const QString &path);

// Renames from to to, unless to is taken: never replacing, never following a link, never falling
// back to a copy (as QFile::rename does across file systems).
bool renameWithoutReplacing(const QString &from, const QString &to);

#endif
