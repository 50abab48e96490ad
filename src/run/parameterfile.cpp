/*
 * Builds the job's morvel.par in the working directory: the dialog's fields go into JobOptions and
 * become one Latin-1 line, followed by the bytes of ./morvelpartxt.txt when that opens as an
 * ordinary file. The part file is looked up relative to the process's current directory, not the
 * working directory. A false return makes the run stop before any program starts.
 */
#include "filereplace.h"
#include "import.h"
#include "logstyle.h"
#include "runlogic.h"

#include <QButtonGroup>
#include <QFile>

bool Import::writeParameterFile()
{
    importlog->append(QStringLiteral("<br><b> Writing morvel.par file: </b><br>"));

    JobOptions options;
    // The fields take numbers in the C locale (see the constructor), and QString reads them so.
    options.dmax = dmaxline->text().toFloat();
    // QString::toFloat gives 0 for an empty or unreadable field.
    options.tolerance = toleranceline->text().toFloat();
    options.hbondThreshold = hbondline->text().toFloat();
    options.maxVAtoms = maxAtoms->value();
    options.inputFormat = InputBox->currentIndex();
    options.outputLevel = outputLevelForIndex(OutputBox->currentIndex());
    options.polyhedraDetails = checkBoxVerbose->isChecked() ? 1 : 0;
    options.printType = printGroup->checkedId();

    QByteArray content = parameterLine(options).toLatin1() + '\n';
    // The part file goes into the parameter file as it lies on disk, whatever its encoding.
    QFile partText(QStringLiteral("./morvelpartxt.txt"));
    const bool partRead = openOrdinaryFile(partText, QIODevice::ReadOnly) == OpenResult::Opened;
    const QByteArray part = partRead ? partText.readAll() : QByteArray();
    if (partRead)
        content += ' ' + part + '\n';

    const QString path = workingDir + QStringLiteral("/morvel.par");
    const WriteResult written = writeNewFile(path, content);
    if (written == WriteResult::CannotOpen) {
        importlog->append(LogStyle::error(QStringLiteral(" Something went wrong while opening a new \"morvel.par\" file! ")));
        return false;
    }
    // A missing part file is only logged: morvel.par still holds the options line and the run goes
    // on.
    if (partRead)
        importlog->append(QString::fromLocal8Bit(part));
    else
        importlog->append(LogStyle::error(QStringLiteral(" Something went wrong while opening \"morvelpartxt.txt\" file! ")));
    if (written == WriteResult::CannotWrite) {
        importlog->append(LogStyle::error(QStringLiteral(" \"morvel.par\" could not be written in full! ")));
        return false;
    }

    // The options are echoed only once the file has been written in full.
    for (const QString &line : jobOptionsEcho(options))
        importlog->append(line);
    return true;
}
