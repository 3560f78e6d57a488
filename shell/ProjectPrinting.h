#pragma once
// Project printing: the print dialog (the project window's page showing, the
// whole project, or a chosen mix of lists, card set-ups and task texts) and
// the printout of the lists. The lists are drawn here; the card set-ups are
// printed by the card library and the task texts by the task editor library.
//
// The printout goes to the program's printer (model/services/Printing.h) as
// one job: the whole project or a custom choice gathers the lists, the card
// set-ups and the task texts in it, in that order.
#include "model/services/Printing.h"
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class TCardList;
class TConstList;
class TTaskList;
class TVarList;

// What a printout needs of the project.
struct TPrintSource {
    QString ProjectFile;
    QStringList TabCaptions;   // the project window's four tab captions
    int PageIndex = 0;   // the tab showing
    uint8_t Port = 1;   // the project's COM port
    TCardList* Cards = nullptr;
    TConstList* Consts = nullptr;
    TVarList* Vars = nullptr;
    TTaskList* Tasks = nullptr;
    QListWidget* TaskRows = nullptr;   // the project window's task list
};

// The printout of one list page (PrintPage) and of the chosen lists of the
// whole project (the lists part of PrintAll), as one print job each (or a
// part of the job that runs).
void PrintPage(const TPrintSource& source);
void PrintLists(const TPrintSource& source);

// The text a value of a constant or variable prints as (its first element).
QString PrintedValue(uint8_t type, int length, const QByteArray& data);

class TPrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPrintDialog(const TPrintSource& source, QWidget* parent = nullptr);

    void BitBtnClick();
    void CustomButtonClick();
    void WMUser();
    void CloseTimerTimer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void PrintAll();

    TPrintSource source_;
    QLabel* PrintLabel;
    QLabel* Image1;
    QPushButton* BitBtn;
    QRadioButton* PageButton;
    QRadioButton* ProjectButton;
    QPushButton* BitBtn1;
    QRadioButton* CustomButton;
    QCheckBox* ListCheckBox;
    QCheckBox* SetupCheckBox;
    QCheckBox* TaskCheckBox;
    QTimer* CloseTimer;
    bool All = false;
    bool Custom = false;
};

// PrintProject: the dialog over the open project, shown modally.
void PrintProject(const TPrintSource& source, QWidget* parent);
