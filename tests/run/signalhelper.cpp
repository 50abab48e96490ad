// A dialog alone in its process, as a terminal starts it, running the hand-made job named by its
// argument, for tst_jobrun to end with a signal.
#include "import.h"

#include <QApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    for (int number : {SIGINT, SIGTERM, SIGHUP}) // a test run in the background inherits SIGINT ignored
        std::signal(number, SIG_DFL);
    QApplication app(argc, argv);
    Import dialog;
    dialog.InputBox->setCurrentIndex(1);
    dialog.takeInputFile(app.arguments().value(1));
    dialog.importButton->click();
    return app.exec();
}
