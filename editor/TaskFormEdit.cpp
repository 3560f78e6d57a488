// The editor window's find, replace and printing.
#include "editor/EditorTable.h"
#include "editor/SearchDialogs.h"
#include "editor/TaskFormMain.h"
#include "editor/TaskPrinter.h"
#include "editor/WindowPlace.h"
#include "editor/TaskSearch.h"
#include "model/services/Printing.h"
#include "platform/Beep.h"
#include <QPrintDialog>
#include <QTextBlock>

namespace {

QTextCursor Select(QTextDocument* doc, const TSearchHit& hit)
{
    const QTextBlock block = doc->findBlockByNumber(hit.line);
    QTextCursor c(block);
    c.setPosition(block.position() + hit.column);
    c.setPosition(block.position() + hit.column + hit.length, QTextCursor::KeepAnchor);
    return c;
}

} // namespace

// The dialog opens with its top-left corner at the window's middle top.
void TTaskFormMain::OpenSearch(QWidget* replace)
{
    TTaskFindDialog* dialog = nullptr;
    if (replace) {
        if (!replaceDialog_) {
            replaceDialog_ = new TTaskReplaceDialog(this);
            connect(replaceDialog_, &TTaskReplaceDialog::findNext, this,
                    [this] { FindNext(replaceDialog_->FindText(), replaceDialog_->MatchCase()); });
            connect(replaceDialog_, &TTaskReplaceDialog::replace, this, [this] {
                Replace(replaceDialog_->FindText(), replaceDialog_->ReplaceText(), replaceDialog_->MatchCase(), false);
            });
            connect(replaceDialog_, &TTaskReplaceDialog::replaceAll, this, [this] {
                Replace(replaceDialog_->FindText(), replaceDialog_->ReplaceText(), replaceDialog_->MatchCase(), true);
            });
        }
        dialog = replaceDialog_;
    } else {
        if (!findDialog_) {
            findDialog_ = new TTaskFindDialog(this);
            connect(findDialog_, &TTaskFindDialog::findNext, this,
                    [this] { FindNext(findDialog_->FindText(), findDialog_->MatchCase()); });
        }
        dialog = findDialog_;
    }
    PlaceBesideEditor(dialog, this, QPoint(frameGeometry().left() + frameGeometry().width() / 2, frameGeometry().top()),
                      Qt::TopLeftCorner);
    dialog->show();
    dialog->raise();
}

// From the end of the selection on; no hit: the caret goes to the start of the
// text, with a beep.
void TTaskFormMain::FindNext(const QString& what, bool matchCase)
{
    const QTextCursor c = memo_->textCursor();
    const QTextBlock block = memo_->document()->findBlock(c.selectionStart());
    const TTextPlace from{block.blockNumber(), c.selectionStart() - block.position() + int(c.selectedText().size())};
    const std::optional<TSearchHit> hit = FindFrom(*memo_->document(), from, what, matchCase);
    if (!hit) {
        memo_->moveCursor(QTextCursor::Start);
        beep();
        return;
    }
    memo_->setTextCursor(Select(memo_->document(), *hit));
    memo_->setFocus();
}

// A selection that is exactly the text to find is replaced alone. Otherwise
// the search runs from the caret: Replace replaces the first hit, Replace All
// every hit to the end of the text (after each replacement the search goes on
// behind the replacing text). All replacements form one edit block, so one
// undo takes them back. They are made by a cursor of their own: the visible
// caret is moved once, behind the last one, after the block is closed, since
// moving it inside the block would lay out text the block has not finished.
void TTaskFormMain::Replace(const QString& what, const QString& by, bool matchCase, bool all)
{
    QTextCursor c = memo_->textCursor();
    if (c.hasSelection() && c.selectedText() == what) {
        c.insertText(by);
        memo_->setTextCursor(c);
        SetModified(true);
        return;
    }
    QTextDocument* doc = memo_->document();
    const QTextBlock block = doc->findBlock(c.selectionStart());
    TTextPlace from{block.blockNumber(), c.selectionStart() - block.position() + int(c.selectedText().size())};
    QTextCursor at;
    bool replaced = false;
    c.beginEditBlock();
    while (const std::optional<TSearchHit> hit = FindFrom(*doc, from, what, matchCase)) {
        at = Select(doc, *hit);
        at.insertText(by);
        replaced = true;
        if (!all)
            break;
        from = {hit->line, hit->column + int(by.size())};
    }
    c.endEditBlock();
    if (replaced) {
        memo_->setTextCursor(at);
        SetModified(true);
        return;
    }
    memo_->moveCursor(QTextCursor::Start);
    beep();
}

// ---------------------------------------------------------------- printing

void TTaskFormMain::Print() { PrintOn(false); }

void TTaskFormMain::PrintClicked()
{
    QPrintDialog dialog(&ProgramPrinter(), this);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, memo_->textCursor().hasSelection());
    if (dialog.exec() == QDialog::Accepted)
        PrintOn(dialog.printRange() == QAbstractPrintDialog::Selection);
}

void TTaskFormMain::PrintOn(bool selection)
{
    QStringList lines;
    const QTextCursor c = memo_->textCursor();
    QTextBlock block = memo_->document()->firstBlock();
    QTextBlock last = memo_->document()->lastBlock();
    if (selection && c.hasSelection()) {
        block = memo_->document()->findBlock(c.selectionStart());
        last = memo_->document()->findBlock(c.selectionEnd());
    }
    for (; block.isValid(); block = block.next()) {
        lines << block.text();
        if (block == last)
            break;
    }
    const THostContext* host = Host();
    PrintTask(windowTitle(), host ? host->ProjectFile : QString(), lines);
}
