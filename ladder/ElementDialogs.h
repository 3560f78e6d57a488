#pragma once
// The ladder editor's small dialogs: the timer and counter dialog TPLCInfo,
// the network comment TPLCFicheCommentaire, the free text TPLCFicheEditLibre,
// the go-to dialog TPLCFicheChercherReseau, the local name editor
// TPLCEditeurVarLocale and the print range TPLCFicheImpression. Each is a tool
// window that stays on top, its texts in the library's language; OK closes it
// only when its checks pass, otherwise the offending field gets the focus
// with the offending characters selected, the reason shows under the fields
// in the library's language, and the program beeps. A text that its lines in
// the task text could not hold, a character the task text cannot carry, and
// a name that would not compile are refused here, where they are typed,
// never later at the editor's close. Aide opens help context 1518 of the library's help
// file. The checks themselves live in PresetInput and LadderPrinting.
#include "ladder/PresetInput.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

// A dialog's three buttons, OK, Annuler and Aide (tags 1, 2, 3).
class TLadderDialog : public QDialog {
    Q_OBJECT
public:
    TLadderDialog(const QString& prefix, QWidget* parent);
protected:
    // Adds the buttons under the content; ok runs the checks.
    void addButtons(class QBoxLayout* layout, const QString& okName, const QString& cancelName,
                    const QString& helpName, std::function<bool()> ok);
    // Refuses OK: beeps, shows the reason under the fields (hidden when
    // there is none), focuses the field and selects the characters named.
    void refuseOn(QWidget* field, const QString& reason, int start = 0, int length = 0);
    void refuseOn(QLineEdit* field, const Verdict& verdict);
    void help();
private:
    QLabel* reason_ = nullptr;
};

// TPLCInfo: a timer's or a counter's name and preset; a name too long for
// the block's lines in the task text is refused like a taken one.
class TPLCInfo : public TLadderDialog {
    Q_OBJECT
public:
    enum class Kind { Timer, Counter };
    TPLCInfo(Kind kind, const TBlocTypeRecord& block, const QStringList& presetVariables,
             BlockNameOwner nameTaken, QWidget* parent = nullptr);

    // The values to store after OK.
    QString name() const;
    int32_t value() const;
    QString unit() const;         // timers: "ms", "s" or "mn"
    QString variable() const;     // empty for a fixed preset
    TCount direction() const;

    QLineEdit* PLCInfoEditName = nullptr;
    QLineEdit* PLCInfoEditValue = nullptr;
    QComboBox* PLCInfoCboxVar = nullptr;
    QGroupBox* PLCInfoRgroupValueType = nullptr;
    QRadioButton* fixed = nullptr;
    QRadioButton* variableKind = nullptr;
    QGroupBox* PLCInfoRGroupUnit = nullptr;
    std::array<QRadioButton*, 3> units{};
    QGroupBox* PLCInfoRgroupType = nullptr;
    QRadioButton* down = nullptr;

private:
    BlockInput input() const;
    bool PLCInfoBitbtnOKClick();
    void PLCInfoRgroupValueTypeClick();
    Kind kind_;
    QString initialName_;
    BlockNameOwner nameTaken_;
};

// TPLCFicheCommentaire: a network's comment.
class TPLCFicheCommentaire : public TLadderDialog {
    Q_OBJECT
public:
    TPLCFicheCommentaire(const QString& networkText, const QString& comment, QWidget* parent = nullptr);
    QString comment() const;
    QLineEdit* PLCFicheCommentaireEditCommentaire = nullptr;
};

// TPLCFicheEditLibre: the text of a free condition or action; OK refuses a
// text longer than room (what its lines leave it), selecting the excess.
class TPLCFicheEditLibre : public TLadderDialog {
    Q_OBJECT
public:
    TPLCFicheEditLibre(const QString& prompt, const QString& text, int room, QWidget* parent = nullptr);
    QString text() const;
    QLineEdit* PLCFicheEditLibreEdit = nullptr;
};

// TPLCFicheChercherReseau: the number of the network to go to, one of the
// diagram's networks 1 to networkCount; OK refuses any other number, saying
// which networks the diagram has.
class TPLCFicheChercherReseau : public TLadderDialog {
    Q_OBJECT
public:
    TPLCFicheChercherReseau(int32_t current, int32_t networkCount, QWidget* parent = nullptr);
    int32_t number() const;
    QLineEdit* PLCFicheEditNumRes = nullptr;
};

// TPLCEditeurVarLocale: a new name for one local name.
class TPLCEditeurVarLocale : public TLadderDialog {
    Q_OBJECT
public:
    TPLCEditeurVarLocale(const QStringList& names, int index, QWidget* parent = nullptr);
    QString name() const;
    QLineEdit* PLCFicheEditVarLocale = nullptr;
};

// TPLCFicheImpression: all networks, a range or a list of the diagram's
// networkCount networks; OK refuses a range or list that does not read or
// names none of them, saying why.
class TPLCFicheImpression : public TLadderDialog {
    Q_OBJECT
public:
    explicit TPLCFicheImpression(int networkCount, QWidget* parent = nullptr);
    QList<int> selection() const;

    QRadioButton* PLCPrintRbtnTout = nullptr;
    QRadioButton* PLCPrintRbtnPartie = nullptr;
    QRadioButton* PLCPrintRbtnSelection = nullptr;
    QLineEdit* PLCPrintEditPartie1 = nullptr;
    QLineEdit* PLCPrintEditPartie2 = nullptr;
    QLineEdit* PLCPrintEditSelection = nullptr;
    QPushButton* PLCPrintTbtnConfig = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PLCPrintBitbtnOKClick();
    int networkCount_;
};
