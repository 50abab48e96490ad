/*
 * Sets morvelProgram, parserProgram and versionText from two small text files named relative to
 * the process's current directory, falls back to built-in names, and logs what will be used. The
 * program paths come first from binaries.txt. Each path that does not name an existing file is
 * then replaced by its default. The version comes from the first line of version.txt. A version
 * file that exists but cannot be opened ends the method early, before the path checks and the
 * summary lines.
 */
#include "filereplace.h"
#include "import.h"
#include "logstyle.h"
#include "toolconfiguration.h"

#include <QFile>
#include <QTextStream>

namespace {
const char binariesFile[] = "./binaries.txt";
const char versionFile[] = "./version.txt";
const char defaultMorvel[] = "./morvel.exe";
const char defaultParser[] = "./cif_parser.exe";
} // namespace

void Import::readToolConfiguration()
{
    const QString binaries = QString::fromLatin1(binariesFile);
    bool binariesRead = false;
    {
        QFile file(binaries);
        if (openOrdinaryFile(file, QIODevice::ReadOnly) == OpenResult::Opened) {
            QTextStream in(&file);
            // Starts from the current values. readLine gives a null string past the end, so a file
            // of fewer than two lines still feeds applyBinariesLine twice.
            BinariesPaths paths{morvelProgram, parserProgram};
            applyBinariesLine(in.readLine(), paths);
            applyBinariesLine(in.readLine(), paths);
            morvelProgram = paths.morvel;
            parserProgram = paths.parser;
            binariesRead = true;
        }
    }
    // Any open result other than Opened ends up here, and both paths are reset to their defaults,
    // even one that was already set.
    if (!binariesRead) {
        importlog->append(QStringLiteral("The file ") + binaries
                          + QStringLiteral(" does not exist in the binaries directory!"));
        importlog->append(QStringLiteral("Default binaries names will be used"));
        parserProgram = QString::fromLatin1(defaultParser);
        morvelProgram = QString::fromLatin1(defaultMorvel);
    }

    QFile version(QString::fromLatin1(versionFile));
    const OpenResult versionOpened = openOrdinaryFile(version, QIODevice::ReadOnly);
    // Missing gets a placeholder version. Any other failure returns at once, so the paths are left
    // unchecked and the summary is not logged.
    if (versionOpened != OpenResult::Missing) {
        if (versionOpened != OpenResult::Opened) {
            importlog->append(LogStyle::error(
                QStringLiteral(" Something went wrong while opening \"version.txt\" file! ")));
            return;
        }
        QTextStream in(&version);
        versionText = in.readLine();
    } else {
        importlog->append(QStringLiteral("The version.txt file does not exist in the binaries directory!"));
        versionText = QStringLiteral("          version unknown");
    }

    // Runs after both sources, so defaults set above are checked too. The fallback default itself
    // is not checked again.
    if (!QFile::exists(morvelProgram)) {
        importlog->append(QStringLiteral("The MORVEL binary file given in ") + binaries
                          + QStringLiteral(" does not exist in the binaries directory!"));
        importlog->append(QStringLiteral("Default MORVEL program name will be used"));
        morvelProgram = QString::fromLatin1(defaultMorvel);
    }
    if (!QFile::exists(parserProgram)) {
        importlog->append(QStringLiteral("The CIF converter binary file given in ") + binaries
                          + QStringLiteral(" does not exist in the binaries directory!"));
        importlog->append(QStringLiteral("Default CIF converter program name will be used"));
        parserProgram = QString::fromLatin1(defaultParser);
    }

    importlog->append(QStringLiteral("<b>Using programs :</b>"));
    // Paths and the version are shown as written, markup or not.
    importlog->append(LogStyle::plain(QStringLiteral("Morvel = ") + morvelProgram + QLatin1Char(' ') + shownVersion(versionText)));
    importlog->append(LogStyle::plain(QStringLiteral("Cif Parser = ") + parserProgram));
}
