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

// The caret line's place in the task's text, and the project the task is
// compiled with. None when the text holds a character a task text cannot:
// the dialogs then judge the line by its arguments alone.
static std::optional<TLineContext> LineContext(const TTaskFormMain& form, const TEditorTable& table,
                                               const QTextBlock& block)
{
    const TTaskFormMain::THandBack text = form.HandBack();
    if (!text.problem.isEmpty())
        return std::nullopt;
    TLineContext c;
    c.Text = text.bytes;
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

void TTaskFormMain::RunLineDialog(bool (*open)(QWidget*, QString&, const TLineContext*))
{
    const QTextBlock block = memo_->document()->findBlockByNumber(GetY());
    QString line = block.text();
    const std::optional<TLineContext> context = LineContext(*this, table_, block);
    if (!open(this, line, context ? &*context : nullptr))
        return;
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
