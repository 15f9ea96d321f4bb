// The program the crash-consistency table's bundles run: their executable is a script that runs it
// with the script's own path first, so that it stands for the bundle's executable. It runs one start
// (UpdateStartRoutine.h); a start that a table row replaces by a start of the installed path comes
// here through that path's script.
#include "UpdateStartRoutine.h"

#include <QCoreApplication>

#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    // The one-copy claim listens on a local socket, which needs the application object.
    QCoreApplication application(argc, argv);
    return runStandInStart(std::vector<std::string>(argv + 1, argv + argc));
}
