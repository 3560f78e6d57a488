#pragma once
// The dialer's transcript, <project>.REP/<project>.LOG: each sequence appends
// its lines (created when missing). A line is written as the bytes given (a
// command or a reply keeps its own carriage returns and line feeds), then CR
// LF, and reaches the file at once, so a transcript cut short keeps every line
// before the cut.
#include <QByteArray>
#include <QFile>
#include <QString>

class TDialTranscript {
public:
    // The transcript of a project file; empty when no project is open.
    static QString PathOf(const QString& projectFile);

    // Opens it for appending; false (the reason in error()) when it cannot be.
    bool Open(const QString& projectFile);
    void Line(const QByteArray& bytes);
    // The call's project has a new name (Save As) or is no longer open
    // (empty): the lines that follow go into its transcript under its name
    // now, or nowhere. A transcript that cannot be opened there counts as a
    // line not written.
    void Follow(const QString& projectFile);
    // Closes it; false when a line could not be written.
    bool Close();
    bool IsOpen() const { return file_.isOpen(); }
    const QString& Path() const { return path_; }

private:
    QFile file_;
    QString path_;
    bool failed_ = false;
};
