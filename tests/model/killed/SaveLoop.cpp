// Saves a project again and again until it is killed:
//
//   model-save-loop <project file> <first version>
//
// Opens the project, prints "ready", then for each version from the first:
// gives every list that version's content, saves, and prints "saved <n>".
// Any message box (a failed load or save) ends it with status 2, the box's
// text on standard error.
#include "tests/model/killed/SaveVersions.h"
#include "platform/MessageService.h"
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: model-save-loop <project file> <first version>\n");
        return 1;
    }
    setMessageHandler([](const QString& text, const QString& caption, int) -> int {
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(caption), qPrintable(text));
        std::exit(2);
    });
    const QString projectFile = QString::fromLocal8Bit(argv[1]);
    TSavedProject project;
    if (!OpenProject(project, projectFile))
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    for (int version = std::atoi(argv[2]);; ++version) {
        ApplyVersion(project, version);
        if (!SaveProject(project, projectFile))
            return 2;
        std::printf("saved %d\n", version);
        std::fflush(stdout);
    }
}
