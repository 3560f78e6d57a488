#pragma once
// The search window: finds a text in the texts of all tasks of the open
// project (as the task list holds them) and lists every matching line with
// its task's index and name and the line's number; a double click on a
// result opens the task editor at that line. Every line of a text is
// searched, the one after the last carriage return included. A result opens
// a task only while its index and name still match a task of the list:
// other lines, and results the list has since outgrown, open nothing.
#include <QPlainTextEdit>
#include <QWidget>

class QComboBox;
class QCheckBox;
class QPushButton;
class QStatusBar;
class QSyntaxHighlighter;
class TTaskList;

// A result line: "<index>:<name> (<line>) <text>".
QString SearchResultLine(int index, const QString& name, int line, const QString& text);

// The task and line (from 1) a result line names, checked against the list:
// false when the line is not a result or no task has that index and name.
bool ParseSearchResult(const QString& line, TTaskList& tasks, int& index, int& lineNumber);

// The lines of a task text (Windows-1252, lines ended by CR LF), each cut to
// 255 characters; a last line without a carriage return is a line too.
QStringList TaskTextLines(const QByteArray& text);

class TSearchMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TSearchMemo(QWidget* parent);
signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class TMainSearchForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainSearchForm(TTaskList& tasks, QWidget* parent = nullptr);

    void MainSearchBitBtnClick();
    void MainSearchColorMemoDblClick();

    // The colour rule of the memo: its keyword and case sensitivity.
    QString HighlightWord() const { return keyword_; }
    bool HighlightCaseSensitive() const { return caseSensitive_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Search(const QString& what, bool caseSensitive);
    void SetRule(const QString& keyword, bool caseSensitive);

    TTaskList& tasks_;
    QComboBox* combo_;
    QCheckBox* caseBox_;
    QPushButton* button_;
    TSearchMemo* memo_;
    QStatusBar* status_;
    QSyntaxHighlighter* highlighter_;
    QString keyword_;
    bool caseSensitive_ = false;
};
