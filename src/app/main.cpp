#include "commandline.h"
#include "filedrop.h"
#include "import.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    // Read before anything needs a display: --help, --version and a wrong option work without one.
    const CommandLine command =
        parseCommandLine(commandLineArguments(argc, argv), QStringLiteral(MORVELGUI_VERSION));
    if (command.action != CommandLine::OpenWindow) {
        const bool refused = command.action == CommandLine::Refuse;
        std::fputs(command.text.toLocal8Bit().constData(), refused ? stderr : stdout);
        return refused ? 2 : 0;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without a display Qt aborts with a platform-plugin message that tells a user little.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "MorvelGUI: no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Start it from a desktop session, or on a virtual display with: xvfb-run -a MorvelGUI\n");
        return 1;
    }
#endif
    // Qt sees only the program's name: the arguments were read above, and a file named like one of
    // Qt's own options (-style, -reverse) must stay a file.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The desktop entry's name, so that a Wayland desktop matches the window to its entry and icon.
    app.setDesktopFileName(QStringLiteral("org.morvelgui.MorvelGUI"));
#ifndef Q_OS_WIN
    // Windows takes the icon from the executable's resource; elsewhere it is set from the Qt resource.
    app.setWindowIcon(QIcon(QStringLiteral(":/icons/morvelgui.png")));
#endif
    Import dialog;
    dialog.setWindowFlags(Qt::Window);
    // The form's sizes were drawn for a small Windows font; with a larger desktop font the window
    // grows so that no label is cut.
    setFirstSize(dialog);
    dialog.show();
    // A file given on the command line (a file manager's "Open with") is taken once the window is up.
    QTimer::singleShot(0, &dialog, [&dialog, files = command.files] { takeStartupFiles(dialog, files); });
    return app.exec();
}
