#pragma once
// The editor's find and replace dialogs: the text to find, match case, and
// for the replace dialog the replacing text. They search forward only and
// whole words are not offered. They stay open beside the text and announce
// each button; the editor window does the searching.
#include <QDialog>

class QCheckBox;
class QLineEdit;

class TTaskFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTaskFindDialog(QWidget* parent, bool withReplace = false);
    QString FindText() const;
    bool MatchCase() const;
    void SetFindText(const QString& text);
    void SetMatchCase(bool on);

signals:
    void findNext();

protected:
    QLineEdit* find_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
};

class TTaskReplaceDialog : public TTaskFindDialog {
    Q_OBJECT
public:
    explicit TTaskReplaceDialog(QWidget* parent);
    QString ReplaceText() const;
    void SetReplaceText(const QString& text);

signals:
    void replace();
    void replaceAll();

private:
    QLineEdit* replace_ = nullptr;
};
