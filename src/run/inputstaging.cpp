#include "filereplace.h"
#include "import.h"
#include "logstyle.h"

#include <QFile>

bool Import::copyInputFile(const QString &inputPath)
{
    // Read-write like every file the dialog opens, but a source that has vanished since it was
    // chosen must be reported, not silently created empty; and only an ordinary file is read.
    QByteArray bytes;
    const OpenResult read = readWholeFile(inputPath, bytes);

    // The computation program gets exactly the bytes of the chosen file, in a file no more
    // readable than it.
    const WriteResult written = writeNewFile(workingDir + QStringLiteral("/morvel.in"),
                                             read == OpenResult::Opened ? bytes : QByteArray(),
                                             read == OpenResult::Opened ? inputPath : QString());
    if (written == WriteResult::CannotOpen) {
        importlog->append(LogStyle::error(QStringLiteral(" Something went wrong while opening a new \"morvel.in\" file! ")));
        return false;
    }
    if (read != OpenResult::Opened) {
        importlog->append(LogStyle::error(QStringLiteral(" Something went wrong while opening input file! ")));
        importlog->append(LogStyle::plain(QStringLiteral("argument was ") + inputPath));
        if (!notReadReason(read).isEmpty())
            importlog->append(notReadReason(read));
        return false;
    }
    if (written == WriteResult::CannotWrite) {
        importlog->append(LogStyle::error(QStringLiteral(" \"morvel.in\" could not be written in full! ")));
        return false;
    }
    return true;
}
