// The editor window's instruction dialogs and screen designers: the Edit,
// Format and Dialog buttons.
#include "editor/EditorTable.h"
#include "editor/InstructionDialogs.h"
#include "editor/MenuVesk640.h"
#include "editor/MenuVesk80.h"
#include "editor/TaskFormMain.h"
#include "editor/WindowPlace.h"
#include "model/host/HostContext.h"
#include <QTextBlock>
#include <algorithm>

// The caret line's place in the task's text, and the project the task is
// compiled with. A text the window cannot hand back as it stands is judged
// all the same, as the compiler will read it once it is mended: a character
// a task text cannot hold reads as '?' (one byte for one, so that every
// place stays where it is; the line's own characters are the dialog's and
// are checked with it), and a text longer than a task holds is cut by
// LineCompileError.
static TLineContext LineContext(const TTaskFormMain& form, const TEditorTable& table, const QTextBlock& block)
{
    TLineContext c;
    c.Text = form.HandBack().bytes;
    // One byte a character in Windows-1252; every line ends with CR LF.
    for (QTextBlock b = block.document()->firstBlock(); b.isValid() && b != block; b = b.next())
        c.LineStart += int(b.text().size()) + 2;
    c.LineLength = int(block.text().size());
    c.TaskName = QStringLiteral("CHECK");   // the scratch file's name only
    c.Cards = table.CardList();
    c.Consts = table.ConstList();
    c.Vars = table.VarList();
    if (const THostContext* host = table.Host())
        c.Options = host->CompilerOptions;
    return c;
}

// A line the dialog refused for its text outside the fields is corrected
// here: after Cancel the caret stands on the fault.
void TTaskFormMain::RunLineDialog(bool (*open)(QWidget*, QString&, const TLineContext*, int*))
{
    const QTextBlock block = memo_->document()->findBlockByNumber(GetY());
    QString line = block.text();
    const TLineContext context = LineContext(*this, table_, block);
    int faultAt = -1;
    if (!open(this, line, &context, &faultAt)) {
        if (faultAt >= 0) {
            QTextCursor c(block);
            c.setPosition(block.position() + std::min(faultAt, int(block.length()) - 1));
            memo_->setTextCursor(c);
            memo_->setFocus();
        }
        return;
    }
    QTextCursor c(block);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(line);
    SetModified(true);
}

void TTaskFormMain::EditClicked() { RunLineDialog(&OpenEdit); }
void TTaskFormMain::FormatClicked() { RunLineDialog(&OpenFormat); }

void TTaskFormMain::DialogClicked()
{
    if (MenuInProgress)
        return;
    const THostContext* host = Host();
    const TVesk vesk = host ? host->CompilerOptions.Vesk : TVesk::Vesk640;
    TScreenDesigner* designer = nullptr;
    if (vesk == TVesk::Vesk640)
        designer = new TMenuVesk640(memo_, this);
    else if (vesk == TVesk::Vesk80)
        designer = new TMenuVesk80(memo_, this);
    if (!designer)
        return;
    MenuInProgress = true;
    designer_ = designer;
    // The graphic designer sits at the window's bottom-right corner, the text
    // designer at the memo's.
    const QRect area = vesk == TVesk::Vesk640 ? frameGeometry()
                                              : QRect(memo_->mapToGlobal(QPoint(0, 0)), memo_->size());
    PlaceBesideEditor(designer, this, area.bottomRight(), Qt::BottomRightCorner);
    // The window goes on with its work while the designer is open; it frees
    // the designer once the designer is hidden.
    connect(designer, &TScreenDesigner::hidden, this, [this, designer] {
        designer->deleteLater();
        MenuInProgress = false;
    });
    designer->show();
}
