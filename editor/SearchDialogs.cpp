/*
 * Builds both search dialogs on one grid: labels in column 0, edits in column 1, buttons in column
 * 2. The base constructor lays out the find part and leaves room that the replace constructor then
 * fills, so the two must agree on cells and button order. Clicks on the search and replace buttons
 * only emit signals; a listener can read the texts and the case option through the getters.
 * Closing hides the dialog, which keeps its contents for the next showing.
 */
#include "editor/SearchDialogs.h"
#include "editor/EditorTexts.h"
#include "model/services/Language.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* Button(QWidget* parent, const char* name, int text)
{
    auto* button = new QPushButton(ReadString(uint16_t(text)), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TTaskFindDialog::TTaskFindDialog(QWidget* parent, bool withReplace)
    : QDialog(parent)
{
    setObjectName(withReplace ? QStringLiteral("TaskReplaceDialog") : QStringLiteral("TaskFindDialog"));
    setWindowTitle(ReadString(withReplace ? kTextReplaceCaption : kTextFindCaption));
    setModal(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(ReadString(kTextFindWhat), this), 0, 0);
    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("FindText"));
    grid->addWidget(find_, 0, 1);
    matchCase_ = new QCheckBox(ReadString(kTextMatchCase), this);
    matchCase_->setObjectName(QStringLiteral("MatchCase"));
    // Row 1 stays empty here for the replace dialog's label and edit.
    grid->addWidget(matchCase_, 2, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    grid->addLayout(buttons, 0, 2, 4, 1);
    QPushButton* next = Button(this, "FindNextButton", kTextFindNext);
    next->setDefault(true);
    buttons->addWidget(next);
    connect(next, &QPushButton::clicked, this, &TTaskFindDialog::findNext);
    // The replace dialog adds its own Close button, since there it has to follow the two replace
    // buttons.
    if (!withReplace) {
        QPushButton* close = Button(this, "CloseButton", kTextClose);
        buttons->addWidget(close);
        connect(close, &QPushButton::clicked, this, &QDialog::hide);
    }
    buttons->addStretch();
}

QString TTaskFindDialog::FindText() const { return find_->text(); }
bool TTaskFindDialog::MatchCase() const { return matchCase_->isChecked(); }
void TTaskFindDialog::SetFindText(const QString& text) { find_->setText(text); }
void TTaskFindDialog::SetMatchCase(bool on) { matchCase_->setChecked(on); }

TTaskReplaceDialog::TTaskReplaceDialog(QWidget* parent)
    : TTaskFindDialog(parent, true)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(new QLabel(ReadString(kTextReplaceWith), this), 1, 0);
    replace_ = new QLineEdit(this);
    replace_->setObjectName(QStringLiteral("ReplaceText"));
    grid->addWidget(replace_, 1, 1);
    // The cast relies on the base constructor having put the button column, a QVBoxLayout, at row
    // 0, column 2.
    auto* buttons = static_cast<QVBoxLayout*>(grid->itemAtPosition(0, 2)->layout());
    QPushButton* one = Button(this, "ReplaceButton", kTextReplace);
    QPushButton* all = Button(this, "ReplaceAllButton", kTextReplaceAll);
    QPushButton* close = Button(this, "CloseButton", kTextClose);
    // Find next holds index 0, so these take 1 to 3 and the base's stretch moves from 1 to 4,
    // still last.
    buttons->insertWidget(1, one);
    buttons->insertWidget(2, all);
    buttons->insertWidget(3, close);
    // Tab goes from the text to find to the replacing text, then on.
    setTabOrder(find_, replace_);
    setTabOrder(replace_, matchCase_);
    connect(one, &QPushButton::clicked, this, &TTaskReplaceDialog::replace);
    connect(all, &QPushButton::clicked, this, &TTaskReplaceDialog::replaceAll);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

QString TTaskReplaceDialog::ReplaceText() const { return replace_->text(); }
void TTaskReplaceDialog::SetReplaceText(const QString& text) { replace_->setText(text); }
