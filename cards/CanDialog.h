#pragma once
// The CANopen card dialog: a live monitor and remote control of the card. Its
// three settings (local and distant node ids, bit rate) live in the project
// file's [SLOT <letter>] section; the card record has none. The Visu page
// shows the card's state and traffic counters, the Debug page starts and
// stops the card and a link test with a distant node.
//
// The design pictures are our own JPEGs (GFX/CanLocal.jpg, CanDistant.jpg);
// on show the local one becomes the terminal model's photo (GFX/Photo<n>.bmp).
// A missing or damaged picture leaves the place empty and the dialog opens.
// A state without a text in the language file shows its number. Without a
// project file the settings keep their defaults and nothing is written.
#include "cards/CardFrame.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TRangeSpinBox;

namespace cards {

// The transfer animation shown while a link test runs: our own drawing of
// frames passing between two nodes.
class TCanAnimation : public QWidget {
    Q_OBJECT
public:
    explicit TCanAnimation(QWidget* parent);
    void SetActive(bool active);
    bool Active() const { return timer_ != 0; }

protected:
    void paintEvent(QPaintEvent*) override;
    void timerEvent(QTimerEvent*) override;

private:
    int timer_ = 0;
    int step_ = 0;
};

class TCanForm : public TCardFrame {
    Q_OBJECT
public:
    TCanForm();

    void LoadFromCard() override {}
    void StoreToCard() override {}
    void SwitchToManual() override;
    void SwitchToNormal() override;
    bool CanPrint() const override { return false; }

    // The three settings as the project file holds them.
    static constexpr int kDefaultLocal = 1, kDefaultDistant = 2, kDefaultFreq = 5;

protected:
    void ReadKeys() override;
    void Prepare() override;
    QList<TProjectKey> ProjectKeys() const override;
    bool ValidateClose() override;
    void StoreOnClose() override {}
    void StatusTick(const TCardStatus& status) override;
    QList<TPrintLine> PrintLines() override { return {}; }
    QTabWidget* Notebook() const override { return notebook_; }

private:
    QString Section() const;
    QString KeysFile() const;
    QString StateLine(int number, int value) const;
    void ResetDisplays();
    void Command(const std::function<void(THostContext&)>& command);
    void EnableButtons(bool enabled);
    QList<QWidget*> Displays() const;
    void BuildVisu(QWidget* page);
    void BuildDebug(QWidget* page);

    QTabWidget* notebook_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* cardState_ = nullptr;
    QLabel* testState_ = nullptr;
    QLineEdit* error_ = nullptr;
    QLineEdit* rxCan_ = nullptr;
    QLineEdit* txCan_ = nullptr;
    std::array<QLineEdit*, 4> sdo_{};   // server Rx, server Tx, client Tx, client Rx
    QListWidget* txPdo_ = nullptr;
    QListWidget* rxPdo_ = nullptr;
    QLabel* imageLocal_ = nullptr;
    QLabel* imageDistant_ = nullptr;
    TRangeSpinBox* nodeLocal_ = nullptr;
    TRangeSpinBox* nodeDistant_ = nullptr;
    TRangeSpinBox* timeOut_ = nullptr;
    QComboBox* bitRate_ = nullptr;
    QLineEdit* testError_ = nullptr;
    TCanAnimation* animate_ = nullptr;
    std::array<QPushButton*, 5> buttons_{};
};

} // namespace cards
