// Holds the lock of a project, as a second program that has it open:
// shell-lock-holder PROJECT.PRJ prints "locked" once it holds the lock and
// then waits until it is killed (or its input ends). Exit 1 when another
// program holds the lock.
#include "model/project/ProjectLock.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    TProjectLock lock;
    if (!lock.Take(QString::fromLocal8Bit(argv[1])))
        return 1;
    std::puts("locked");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
