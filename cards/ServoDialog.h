#pragma once
// The axis dialogs with a motor: the servo axis of the first series (model
// 2, integer gains, six settings pages), of the new series (model 14, real
// gains, a rejection filter and the analogue command, seven settings pages)
// and with an SSI encoder (model 13, integer gains, the SSI interface and its
// clock divider, five settings pages), and the stepper axis (model 17, motor
// steps and pulse timing, home types without the encoder's zero pulse, the
// Enable and ILimit outputs): one class declared by a table per series. A
// table gives the pages and their group boxes, every checked field (its
// label, edit, record field, format, bounds, message, live parameter, unit
// label), the option boxes with their pages and parameters, the check orders
// of activation and closing, the manual page's form, the status tick and the
// printed lines. The few handlers of their own are small functions the
// tables name: the unit labels, the motor and homing pictures, the soft
// limits' cross check, the zero encoder resolution, the SSI clock divider,
// the stepper's refused home types.
//
// Every edit is committed through its page's check and stored after the live
// write; the gains the first series and the SSI servo keep as integers, every
// encoder resolution, the SSI bits and the stepper's pulse times take
// integers only.
#include "cards/CardFrame.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace cards {

struct TServoSeries;
class TClockDivider;
class TManualPage;

class TServoDialog : public TCardFrame {
    Q_OBJECT
public:
    explicit TServoDialog(TModel model);

    void LoadFromCard() override;
    void StoreToCard() override;
    void SwitchToManual() override;
    void SwitchToNormal() override;

    TManualPage* Manual() const { return manual_; }

protected:
    void Translate() override;
    void ReadKeys() override;
    QList<TProjectKey> ProjectKeys() const override;
    void Prepare() override;
    void StatusTick(const TCardStatus& status) override;
    QList<TPrintLine> PrintLines() override;
    void CheckPageExtra(int page) override;
    void StorePage(int page) override;
    QWidget* FirstNameField() const override { return nullptr; }
    QTabWidget* Notebook() const override { return notebook_; }

private:
    void Build();
    void LoadPage(int page);
    void UnitLabels();
    void MotorPicture();
    void HomePicture();
    void RefuseHomeType();
    void LiveLook(unsigned colour);
    QString Unit() const;
    template <class T = QWidget>
    T* Child(const char* name) const;

    const TServoSeries& series_;
    QTabWidget* notebook_ = nullptr;
    TManualPage* manual_ = nullptr;
    QComboBox* unitCombo_ = nullptr;
    QComboBox* homeCombo_ = nullptr;
    QLineEdit* homeInput_ = nullptr;
    QCheckBox* cardInput_ = nullptr;
    QLabel* motorImage_ = nullptr;
    QLabel* homeImage_ = nullptr;
    TClockDivider* divider_ = nullptr;
    QList<QLineEdit*> statusEdits_;
    QMap<QString, QCheckBox*> boxes_;
};

} // namespace cards
