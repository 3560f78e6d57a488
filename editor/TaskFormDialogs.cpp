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

void TTaskFormMain::RunLineDialog(bool (*open)(QWidget*, QString&))
{
    const QTextBlock block = memo_->document()->findBlockByNumber(GetY());
    QString line = block.text();
    if (!open(this, line))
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
