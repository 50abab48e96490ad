/*
 * Builds the texts and small decisions around a run: the parameter line and option echo, the
 * converter's command line as the log shows it, error detection in the converter's output, names
 * for kept results, program paths, and a result file read for the log. The functions share no
 * state. outputReportsError keeps its only state in the caller's carry, which must start empty for
 * each run and be passed back between deliveries. The red log lines HTML-escape the paths they
 * embed.
 */
#include "runlogic.h"
#include "logstyle.h"
#include "numbertext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

int outputLevelForIndex(int index)
{
    // Indices 0 and 1 pass through unchanged, and so does any other index except 2, which becomes
    // -1.
    return index == 2 ? -1 : index;
}

QString parameterLine(const JobOptions &o)
{
    // With a positive width, arg right-aligns and pads with spaces but never truncates: a
    // maxVAtoms of 12345 takes five characters in its four-wide field and shifts the fields after
    // it.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11")
        .arg(realText(o.dmax), 4)
        .arg(QString::number(o.inputFormat), 10)
        .arg(QString::number(o.printType), 3)
        .arg(QString::number(o.outputLevel), 3)
        .arg(QString::number(o.polyhedraDetails), 3)
        .arg(realText(o.tolerance), 5)
        .arg(realText(1.6f), 5)
        .arg(realText(o.hbondThreshold), 3)
        .arg(QString::number(o.maxVAtoms), 4)
        .arg(QStringLiteral(".001"), 4)
        .arg(realText(0.5f), 3);
}

QStringList jobOptionsEcho(const JobOptions &o)
{
    // The last entry is HTML markup, shown as such in the log.
    return {
        QStringLiteral(" Job options : "),
        QStringLiteral(" ------------------- "),
        QStringLiteral(" DMAX       \t= ") + realText(o.dmax),
        QStringLiteral(" TOLERANCE   \t= ") + realText(o.tolerance),
        QStringLiteral(" THRESH     \t= ") + realText(o.hbondThreshold),
        QStringLiteral(" INPUT      \t= ") + QString::number(o.inputFormat),
        QStringLiteral(" OUTPUT     \t= ") + QString::number(o.outputLevel),
        QStringLiteral(" PRINT TYPE \t= ") + QString::number(o.printType),
        QStringLiteral(" MAX V-ATOMS\t= ") + QString::number(o.maxVAtoms),
        QStringLiteral("<br><b> Done.  </b><br>"),
    };
}

QString converterCommand(const QString &parserProgram, const QString &inputFile,
                         const QString &stagedInputPath)
{
    const QChar q(QLatin1Char('"'));
    // Each path is wrapped in double quotes so a path with spaces reads as one argument, e.g.
    // "conv" "a b.cif" "in.cif".
    return q + parserProgram + q + QLatin1Char(' ') + q + inputFile + q + QLatin1Char(' ') + q
           + stagedInputPath + q;
}

bool outputReportsError(const QByteArray &delivery, QByteArray &carry)
{
    const QByteArray word("ERROR");
    const QByteArray joined = carry + delivery;
    // Only the last four bytes are kept, never a whole word, so a match in the previous delivery
    // is not seen again. For example, ".ERR" followed by "OR ok" joins to ".ERROR ok" and matches.
    carry = joined.right(word.size() - 1);
    return joined.contains(word);
}

QString keptResultName(int n)
{
    return QStringLiteral("/MORVEL.OUT.old") + QString::number(n);
}

QString takeKeptResultName(const std::function<bool(const QString &name)> &tryRename)
{
    // The first rename that succeeds wins, so lower numbers are used first.
    for (int n = 1; n <= 100; ++n) {
        const QString name = keptResultName(n);
        if (tryRename(name))
            return name;
    }
    return QString();
}

QStringList resultBanner()
{
    const QString hashes15(15, QLatin1Char('#'));
    const QString middle = hashes15 + QString(33, QLatin1Char(' '));
    return {
        QString(61, QLatin1Char('#')),
        middle,
        hashes15 + QStringLiteral("\t\t") + QString(12, QLatin1Char(' ')) + QStringLiteral("MORVEL.OUT  "),
        middle,
        QString(61, QLatin1Char('#')) + QStringLiteral("<br>"),
    };
}

QString resolvedProgramPath(const QString &program, const QString &binariesDir)
{
    // An empty or absolute program is returned as given.
    if (program.isEmpty() || QDir::isAbsolutePath(program))
        return program;
    const QString beside = QDir(binariesDir).absoluteFilePath(program);
    // A bare name that does not lie in the binaries directory is left to the PATH search.
    if (!program.contains(QLatin1Char('/')) && !QFileInfo::exists(beside))
        return program;
    // A name with a slash is resolved even if nothing lies there, e.g. /opt/b and ./morvel give
    // /opt/b/morvel.
    return QDir::cleanPath(beside);
}

QString textEditorProgram()
{
    const QString notepad = QStringLiteral("C:/Windows/System32/notepad.exe");
    if (QFileInfo::exists(notepad))
        return notepad;
    // findExecutable searches PATH and returns an empty string when nothing is found.
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

ResultText readResultText(QIODevice &file, qint64 limit)
{
    ResultText result;
    result.fileSize = file.size();
    // The size is taken before reading. A 600 KiB file under the 512 KiB limit is not whole, and
    // only 524288 bytes are read.
    result.whole = result.fileSize <= limit;
    const QByteArray bytes = file.read(limit);
    const auto bom = QStringConverter::encodingForData(bytes);
    // A stateless decoder turns a sequence cut by the end of the file into U+FFFD; a stateful one
    // keeps it back, which is right where the bytes stop at the limit.
    QStringDecoder decoder(bom ? *bom : QStringConverter::Utf8,
                           result.whole ? QStringConverter::Flag::Stateless : QStringConverter::Flag::Default);
    result.text = decoder.decode(bytes);
    // The Windows-1252 fallback applies only without a byte-order mark; with a mark, bad sequences
    // stay as U+FFFD.
    if (!bom && decoder.hasError())
        result.text = fromWindows1252(bytes);
    result.text.replace(QChar(0), QChar::ReplacementCharacter);
    if (!result.whole) {
        const qsizetype lineEnd = result.text.lastIndexOf(QLatin1Char('\n'));
        // If there is no newline, or the only one is at index 0, the cut text is kept as read;
        // otherwise "a\r\nb\r\ncd" becomes "a\r\nb".
        if (lineEnd > 0)
            result.text.truncate(result.text.at(lineEnd - 1) == QLatin1Char('\r') ? lineEnd - 1 : lineEnd);
    }
    return result;
}

QString fromWindows1252(const QByteArray &bytes)
{
    // It is Latin-1 but for 0x80 to 0x9F, where Latin-1 has control characters.
    static const char16_t high[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    // fromLatin1 maps each byte to the code point of the same value, so only 0x80 to 0x9F need the
    // table, indexed by byte minus 0x80.
    QString text = QString::fromLatin1(bytes);
    for (QChar &c : text) {
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
            c = QChar(high[c.unicode() - 0x80]);
    }
    return text;
}

QString folderLockedLine(const QString &folder, bool otherRun)
{
    const QString reason = otherRun ? QStringLiteral("another run is going on there")
                                    : QStringLiteral("no lock file can be made there");
    // The folder is escaped because the log reads HTML; the reason is one of two fixed strings.
    return LogStyle::error(QStringLiteral(" No run is started in the folder %1 : %2. ")
                               .arg(folder.toHtmlEscaped(), reason));
}

QString startFailureLine(const QString &program, const QString &reason)
{
    // The reason comes from the system, so it is escaped like the program path.
    return LogStyle::error(QStringLiteral(" %1 could not be started: %2 ").arg(program.toHtmlEscaped(), reason.toHtmlEscaped()),
                           LogStyle::BreakAfter);
}

QString noEditorLine(const QString &resultPath)
{
    return LogStyle::error(QStringLiteral(" No text editor could be started: open %1 with one yourself. ")
                               .arg(resultPath.toHtmlEscaped()));
}

QString resultTooLargeLine(qint64 fileSize)
{
    return LogStyle::error(QStringLiteral(" The result is larger than the log shows (%1 bytes): open \"MORVEL.OUT\" "
                                          "with \"Open in editor\" to read all of it. ")
                               .arg(fileSize));
}
