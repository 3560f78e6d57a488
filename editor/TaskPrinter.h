#pragma once
// The printout of a task: the caption (the task name) at the top of the first
// page, the date and a footer "<project file> - Page n/total" at the bottom of
// every page, the caption again at the top right of later pages, and the
// lines in Courier New, each wrapped into pieces a little wider than 80 % of
// the page. The first page holds rows 1 to 60, later pages rows 0 to 60: a
// new page begins after a line that ends beyond row 60 when lines are left,
// and a wrapped line that reaches the page's end goes on at the top of the
// next page, so no row is ever printed over the footer. No page is left
// empty at the end. The page total is the number of pages the job prints,
// laid out before anything is printed.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct TPrintRow {
    int row = 0;     // rows of a page: 1..60 on the first, 0..60 on later pages (more after a long line)
    QString text;
};
using TPrintPage = QList<TPrintRow>;

// The pages of these lines; width measures a text in the body font, limit is
// 80 % of the page width in the same units. Each line is cut to 255
// characters first, as a line of the printout holds no more.
QList<TPrintPage> LayoutTaskPages(const QStringList& lines, const std::function<double(const QString&)>& width,
                                  double limit);

// Prints the lines on the program's printer (a job of its own, or a part of
// the job that runs): job title "Quillane", portrait (the printer's
// orientation is given back after), an hourglass meanwhile. projectFile gives
// the footer's file name.
void PrintTask(const QString& caption, const QString& projectFile, const QStringList& lines);
