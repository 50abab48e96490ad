#include "commandline.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#endif

namespace {
const char helpText[] =
    "Usage: %1 [options] [FILE]\n"
    "A front-end for the crystal-structure computation program MORVEL and its CIF converter.\n"
    "\n"
    "FILE, when given, is taken as if Browse had chosen it: a CIF file, a hand-made or an\n"
    "old ICSD input file. A name that begins with a dash follows --:  %1 -- -name.cif\n"
    "\n"
    "Options:\n"
    "  -h, --help     Print this text and exit.\n"
    "  -v, --version  Print the program's version and exit.\n"
    "\n"
    "The configuration files binaries.txt, version.txt and morvelpartxt.txt are read from\n"
    "the current directory. The desktop entry starts the program in the share/morvelgui\n"
    "folder of the installation, whose binaries.txt names the reference stand-ins.\n"
    "Every job file is read and written in the folder of the chosen structure file.\n";
} // namespace

QStringList commandLineArguments(int argc, char *argv[])
{
    QStringList arguments;
#ifdef Q_OS_WIN
    // argv holds the names in the ANSI code page, which loses characters outside it; the wide
    // command line holds them whole (Qt reads it the same way once the application exists).
    int count = 0;
    if (wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments.append(QString::fromWCharArray(wide[i]));
        LocalFree(wide);
        return arguments;
    }
#endif
    for (int i = 0; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    return arguments;
}

CommandLine parseCommandLine(const QStringList &arguments, const QString &version)
{
    const QString name = arguments.isEmpty() ? QStringLiteral("MorvelGUI") : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    // Help and version are options of our own: Qt's would add --help-all and Qt's options, which
    // this program does not take.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption showVersion(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(showVersion);

    CommandLine command;
    if (!parser.parse(arguments)) {
        command.action = CommandLine::Refuse;
        command.text = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(name, parser.errorText());
    } else if (parser.isSet(help)) {
        command.action = CommandLine::PrintHelp;
        command.text = QString::fromLatin1(helpText).arg(name);
    } else if (parser.isSet(showVersion)) {
        command.action = CommandLine::PrintVersion;
        command.text = QStringLiteral("MorvelGUI %1\n").arg(version);
    } else {
        command.files = parser.positionalArguments();
    }
    return command;
}
