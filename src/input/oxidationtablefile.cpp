#include "filereplace.h"
#include "import.h"
#include "logwindow.h"
#include "oxidationtable.h"

#include <QFile>

bool Import::readOxidationTable()
{
    QFile file(workingDir + QLatin1String("/oxidation.dat"));
    // Read-write like every file of the program: a missing table is created, empty and anew.
    OpenResult opened = openOrdinaryFile(file, QIODevice::ReadWrite);
    if (opened == OpenResult::Missing && createNewFile(file))
        opened = OpenResult::Opened;
    if (opened != OpenResult::Opened) {
        importlog->append(LogStyle::error(QStringLiteral(" Cannot open \"oxidation.dat\" file in read-write mode! ")));
        if (opened != OpenResult::Missing && !notReadReason(opened).isEmpty())
            importlog->append(notReadReason(opened));
        return true; // the table of the last read stays in force
    }
    importlog->append(QStringLiteral("<br><b>Found file \"oxidation.dat\" in working directory : </b>"));
    // Latin-1 keeps every byte, so names match the CIF labels byte for byte.
    OxidationTableRead read = parseOxidationTable(QString::fromLatin1(file.readAll()));
    oxidationTable = std::move(read.entries);
    appendLogGroups(importlog, read.log);
    return !read.chargeNotNumber;
}
