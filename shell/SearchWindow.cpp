/*
 * Searches the text of each task for a typed string and turns every hit into one memo line that
 * carries enough to find its way back. A click or Enter leads to Search, which splits a task text
 * with TaskTextLines, tests each line with Matches and appends what SearchResultLine builds. A
 * double click goes the other way: ParseSearchResult takes the memo line apart, checks it against
 * the task list, and the task is shown at that line. Search lets window events run between lines,
 * so the form may be closed or the list may change in the middle of it, and the code after each
 * such point checks for that.
 */
#include "shell/SearchWindow.h"
#include "model/host/Libraries.h"
#include "model/project/TaskList.h"
#include "platform/Cp1252.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QSyntaxHighlighter>

namespace {

// Counted in characters after decoding. The cut is made before the comparison, so a text that
// reaches beyond character 255 of its line is not found.
constexpr int kMaxLine = 255;
const QColor kHighlight(255, 0, 0);   // colour 255: red

// The memo's one colour rule: the keyword in red wherever it occurs, inside
// words too.
class TKeywordHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;
    // The keyword and case rule are stored first because rehighlight() calls highlightBlock for
    // the existing lines before it returns.
    void SetRule(const QString& keyword, bool caseSensitive)
    {
        keyword_ = keyword;
        sensitivity_ = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        rehighlight();
    }

protected:
    void highlightBlock(const QString& text) override
    {
        // An empty keyword is found at every position and has size 0, so the loop below would stay
        // at the same place for ever.
        if (keyword_.isEmpty())
            return;
        QTextCharFormat red;
        red.setForeground(kHighlight);
        // The search goes on behind the last hit, so hits do not overlap: "aa" in "aaaaa" colours
        // positions 0 to 3 and leaves the last letter.
        for (qsizetype at = text.indexOf(keyword_, 0, sensitivity_); at >= 0;
             at = text.indexOf(keyword_, at + keyword_.size(), sensitivity_))
            setFormat(int(at), int(keyword_.size()), red);
    }

private:
    QString keyword_;
    Qt::CaseSensitivity sensitivity_ = Qt::CaseInsensitive;
};

// An empty search text is contained in every line, so it lists all lines of all tasks.
bool Matches(const QString& line, const QString& what, bool caseSensitive)
{
    if (caseSensitive)
        return line.contains(what);
    return line.toUpper().contains(what.toUpper());
}

}   // namespace

QString SearchResultLine(int index, const QString& name, int line, const QString& text)
{
    return QStringLiteral("%1:%2 (%3) %4").arg(index).arg(name).arg(line).arg(text);
}

// The memo is not read-only, so the line may hold anything. index and lineNumber may be written
// even when the result is false; use them only after true.
bool ParseSearchResult(const QString& line, TTaskList& tasks, int& index, int& lineNumber)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    bool ok = false;
    index = colon > 0 ? line.left(colon).toInt(&ok) : -1;
    const TTask* task = ok ? tasks.At(index) : nullptr;
    if (!task)
        return false;
    // The name is the task's own, so a ")" inside it does not shift the number.
    const QString head = line.left(colon + 1) + task->Name + QStringLiteral(" (");
    if (!line.startsWith(head))
        return false;
    // With task 2 named "a) b", the line "2:a) b (14) x" has a head of 8 characters; the search
    // from there finds the bracket at 10 and reads "14".
    const qsizetype close = line.indexOf(QLatin1Char(')'), head.size());
    lineNumber = close > head.size() ? line.mid(head.size(), close - head.size()).toInt(&ok) : 0;
    // The blank after the bracket is present even for an empty text line, whose result ends in it.
    // Without a closing bracket ok still holds the index's success, and the line number 0 is what
    // rejects the line.
    return ok && lineNumber >= 1 && close + 1 < line.size() && line[close + 1] == QLatin1Char(' ');
}

// Empty lines are kept, so that position plus 1 is the line number: "A\r\n\r\nB" gives "A", "" and
// "B". An empty text gives no lines, and a final CR LF adds none.
QStringList TaskTextLines(const QByteArray& text)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\r', start);
        const bool last = end < 0;
        if (last)
            end = text.size();
        lines << decode1252(QByteArrayView(text).sliced(start, end - start)).left(kMaxLine);
        start = last ? end : end + 2;   // the line feed after the carriage return is skipped
    }
    return lines;
}

TSearchMemo::TSearchMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("MainSearchColorMemo"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TSearchMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class runs first because it moves the text cursor to the clicked line, which the
    // slot reads through textCursor().
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

TMainSearchForm::TMainSearchForm(TTaskList& tasks, QWidget* parent) : QWidget(parent, Qt::Window), tasks_(tasks)
{
    setObjectName(QStringLiteral("MainSearchForm"));
    setWindowTitle(QStringLiteral("Recherche"));
    // Closing destroys the form, which is why the search watches it through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* label = new QLabel(QStringLiteral("Texte :"), this);
    label->setObjectName(QStringLiteral("MainSearchLabel"));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("MainSearchIncComboBox"));
    combo_->setEditable(true);
    // The combo box adds nothing by itself; MainSearchBitBtnClick inserts new texts at their
    // sorted place.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->installEventFilter(this);
    combo_->lineEdit()->installEventFilter(this);
    caseBox_ = new QCheckBox(QStringLiteral("Respecter la casse"), this);
    caseBox_->setObjectName(QStringLiteral("MainSearchBitCheckBox"));
    button_ = new QPushButton(QStringLiteral("Rechercher"), this);
    button_->setObjectName(QStringLiteral("MainSearchBitBtn"));
    memo_ = new TSearchMemo(this);
    highlighter_ = new TKeywordHighlighter(memo_->document());
    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("MainSearchStatusBar"));
    status_->setSizeGripEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(combo_, 0, 1);
    grid->addWidget(caseBox_, 0, 2);
    grid->addWidget(button_, 0, 3);
    grid->addWidget(memo_, 1, 0, 1, 4);
    grid->addWidget(status_, 2, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    connect(button_, &QPushButton::clicked, this, &TMainSearchForm::MainSearchBitBtnClick);
    connect(memo_, &TSearchMemo::doubleClicked, this, &TMainSearchForm::MainSearchColorMemoDblClick);
    resize(560, 360);
}

bool TMainSearchForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MainSearchBitBtnClick();
            return true;   // swallowed
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMainSearchForm::MainSearchBitBtnClick()
{
    const QString what = combo_->currentText();
    memo_->clear();
    // Search processes window events, so the button and the combo box are disabled to keep a
    // second search from starting inside the first.
    button_->setEnabled(false);
    if (combo_->findText(what, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        int at = 0;
        // The list is kept in the order of QString's operator<, by character code, so capitals
        // come before small letters. With "abc" and "xyz" present, "def" goes to position 1.
        while (at < combo_->count() && combo_->itemText(at) < what)
            ++at;
        combo_->insertItem(at, what);
        combo_->setCurrentIndex(at);
    }
    combo_->setEnabled(false);
    // The old keyword is dropped while results arrive; the new one is set once the list is
    // complete.
    SetRule(QString(), false);
    // Read once, since the check box stays usable during the search: the search and the colouring
    // then follow the same setting.
    const bool caseSensitive = caseBox_->isChecked();
    QPointer<TMainSearchForm> alive(this);
    Search(what, caseSensitive);
    if (!alive)
        return;
    button_->setEnabled(true);
    combo_->setEnabled(true);
    SetRule(what, caseSensitive);
}

void TMainSearchForm::Search(const QString& what, bool caseSensitive)
{
    QPointer<TMainSearchForm> alive(this);
    const int count = tasks_.Count();
    for (int n = 0; n < count && alive; ++n) {
        const TTask* task = tasks_.At(n);
        if (!task)
            break;
        // Name and lines are taken as own copies, because the events processed below may change
        // the list and leave the task pointer invalid.
        const QString name = task->Name;
        const QStringList lines = TaskTextLines(task->Text);
        for (int i = 0; i < lines.size(); ++i) {
            if (Matches(lines[i], what, caseSensitive))
                memo_->appendPlainText(SearchResultLine(n, name, i + 1, lines[i]));
            // Runs for every line, matching or not, so the windows also respond during a long
            // stretch without hits.
            QApplication::processEvents();
            if (!alive || tasks_.Count() != count)
                return;   // the window was closed or the list changed meanwhile
        }
    }
}

void TMainSearchForm::SetRule(const QString& keyword, bool caseSensitive)
{
    keyword_ = keyword;
    caseSensitive_ = caseSensitive;
    // The member has the base type because TKeywordHighlighter is local to this source; the cast
    // holds as the constructor creates no other kind.
    static_cast<TKeywordHighlighter*>(highlighter_)->SetRule(keyword, caseSensitive);
}

void TMainSearchForm::MainSearchColorMemoDblClick()
{
    const QString line = memo_->textCursor().block().text();
    int index = 0, lineNumber = 0;
    if (!ParseSearchResult(line, tasks_, index, lineNumber))
        return;
    // A text the list refuses stays in its window, which is shown as it is.
    const auto deleteText = Libraries().Task.DeleteText;
    // The text is read back from the editor before deleteText is called, and a refusal skips that
    // call. The library may also provide no DeleteText.
    if (tasks_.ReadFromEditor(index) && deleteText)
        deleteText(uint8_t(index));
    tasks_.Show(index, lineNumber - 1);
}
