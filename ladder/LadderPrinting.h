#pragma once
// The printout of a ladder diagram: all networks, a range or a list, in
// portrait, 18 grid rows of columns 1 to 11 per page, a title and a footer on
// every page. A network starts on a fresh page when it does not fit on the
// current one; a network longer than a page starts on the page it is given
// (never leaving an empty page) and its rows and legend lines that do not fit
// go on to the next page, so nothing is printed past the bottom margin. Free
// texts too wide for their cell print as "Condition<k>" or "Action<k>" and are
// listed in full under their network, each broken onto as many lines (and
// pages) as it takes. The title stays within the grid's width. The printout goes to the program's printer
// (model/services/Printing.h), whose orientation is given back.
//
// The choices of the print-range dialog are checked here, without widgets:
// what is wrong is reported as the field, the characters to select and the
// reason.
#include "ladder/LadderModel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The networks to print (numbers in increasing order).
QList<int> printAll(int networkCount);
QList<int> printRange(int from, int to, int networkCount);   // 1 <= n <= networkCount only
QList<int> printList(const QString& text, int networkCount);

// Where the dialog refuses: field 0 (first range field), 1 (second) or 2
// (the list), the characters to select and why, in the library's language;
// field -1 when accepted. A range or list that names none of the diagram's
// networkCount networks is refused like one that does not read.
struct PrintFieldVerdict {
    int field = -1;
    int selStart = 0;
    int selLength = 0;
    QString reason;
    bool ok() const { return field < 0; }
};
PrintFieldVerdict checkPrintRange(const QString& from, const QString& to, int networkCount);
// list = number {"-" number}, the numbers strictly increasing; a number past
// the diagram's last network is let go when another one names a network.
PrintFieldVerdict checkPrintList(const QString& text, int networkCount);
// The sentence that gives the diagram's networks, with which a number that
// names none of them is refused (here and by the go-to dialog).
QString diagramNetworks(int networkCount);

struct LadderPrintTexts {
    QString job;          // text 57
    QString title;        // text 58
    QString network;      // text 53
};

struct LadderPrintJob {
    const TTable& table;
    const QStringList& locals;
    QString taskPath;     // the title's path (the task without extension)
    LadderPrintTexts texts;
    QDate date = QDate::currentDate();
};

// Prints the selected networks; returns the number of pages (0 when the
// selection is empty or the printer could not start, which is told).
int ImpressionSelection(const LadderPrintJob& job, const QList<int>& selection);
