#pragma once
// The multitasking dialog: the controller scheduler's task ageing time and
// normal time slice, kept in 1/33 microsecond units and shown in microseconds.
// The normal slice is never below the ageing time; both spin boxes move only
// by their arrows and the arrow keys.
#include <QDialog>
#include <QSpinBox>
#include <cstdint>

// A spin box that takes no typing: its value changes by steps only, always
// inside its range.
class TArrowSpinBox : public QSpinBox {
    Q_OBJECT
public:
    TArrowSpinBox(const char* name, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TTvkMultiForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kUnitsPerMicrosecond = 33;
    static constexpr int kMinimum = 500;
    static constexpr int kMaximum = 30000;
    static constexpr int kStep = 100;

    explicit TTvkMultiForm(QWidget* parent);

    // The stored times in, shown held within their ranges; and back out.
    void SetTimes(int32_t ageing, int32_t normal);
    void GetTimes(int32_t& ageing, int32_t& normal) const;

    TArrowSpinBox* Ageing() const { return ageing_; }
    TArrowSpinBox* Normal() const { return normal_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TvkMultiSpinEditViellissementChange(int value);
    TArrowSpinBox* ageing_;
    TArrowSpinBox* normal_;
};
