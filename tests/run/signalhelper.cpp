// A dialog alone in its process, as started from a terminal, running the hand-made job given as
// its argument: tst_jobrun ends it with a signal.
#include "import.h"

#include <QApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // A test run in the background may have inherited SIGINT ignored; a terminal gives the default.
    for (int number : {SIGINT, SIGTERM, SIGHUP})
        std::signal(number, SIG_DFL);
    QApplication app(argc, argv);
    Import dialog;
    dialog.InputBox->setCurrentIndex(1);
    dialog.takeInputFile(app.arguments().value(1));
    dialog.importButton->click();
    return app.exec();
}
