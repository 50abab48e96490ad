#ifndef MORVEL_CHILDPROCESS_H
#define MORVEL_CHILDPROCESS_H

#include <QString>

#include <functional>

class QObject;
class QProcess;

// A program the dialog starts may start others in turn (a wrapper script and the program it runs,
// or helpers). Where the platform has process groups, the program leads a group of its own, so
// that Kill and the end of the dialog reach all of them and leave no orphan running. On Linux the
// program is also killed when the dialog's process dies without a chance to end it (SIGKILL).
//
// The files it creates (morvel.in from a CIF file, MORVEL.OUT, its log) hold the input's
// structure: they get no more permission than the input has, and none for the group or others
// where the working folder gives new files another group than the input's (a shared folder).
void runInOwnProcessGroup(QProcess *process, const QString &input = QString());

// Kills the running program at once, with every process of its group; nothing when none runs.
void killProgram(QProcess *process);

// SIGINT (Ctrl+C), SIGTERM (logging out) and SIGHUP (a closed terminal) would end the dialog's
// process but not its programs, which run in groups of their own. When one of them comes, each
// living owner's endRun is called on the GUI thread, and then the process ends as the signal's
// default would have ended it. A signal ignored when the first owner registers stays ignored.
void endRunOnTerminationSignal(QObject *owner, std::function<void()> endRun);

#endif
