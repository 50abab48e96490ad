#include "commandline.h"

#include <QCommandLineParser>
#include <QFileInfo>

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
