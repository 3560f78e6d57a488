#pragma once
// The multitasking dialog: the controller scheduler's task ageing time and
// normal time slice, kept in 1/33 microsecond units and shown in microseconds.
// The normal slice is never below the ageing time. Both fields take typed
// numbers as well as their arrows, and name a number they do not take.
#include "model/services/RangeSpinBox.h"
#include <QDialog>
#include <cstdint>

class TTvkMultiForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kUnitsPerMicrosecond = 33;
    static constexpr int kMinimum = 500;
    static constexpr int kMaximum = 30000;
    static constexpr int kStep = 100;
    // The language text that names a number a field does not take.
    static constexpr int kTextNumberNotTaken = 4490;

    explicit TTvkMultiForm(QWidget* parent);

    // The stored times in, shown held within their ranges; and back out.
    void SetTimes(int32_t ageing, int32_t normal);
    void GetTimes(int32_t& ageing, int32_t& normal) const;

    TRangeSpinBox* Ageing() const { return ageing_; }
    TRangeSpinBox* Normal() const { return normal_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TvkMultiSpinEditViellissementChange(int value);
    TRangeSpinBox* ageing_;
    TRangeSpinBox* normal_;
};
