#ifndef MORVEL_COMMANDLINE_H
#define MORVEL_COMMANDLINE_H

#include <QStringList>

// What the program's command line asks for. It is read before the application object exists, so
// that --help, --version and a wrong option need no display.
struct CommandLine
{
    enum Action { OpenWindow, PrintHelp, PrintVersion, Refuse };
    Action action = OpenWindow;
    QStringList files; // for OpenWindow: the file arguments; the window takes the first
    QString text;      // for the others: what to print (the help, the version or the reason)
};

// The command line as main() receives it, with file names decoded as the system gives them.
QStringList commandLineArguments(int argc, char *argv[]);

// arguments: the whole command line, the program's name first.
CommandLine parseCommandLine(const QStringList &arguments, const QString &version);

#endif
