#pragma once
// The states of the Num, Caps and Scroll Lock keys, from the X server's
// keyboard indicators; all off where there is no X display.
struct TLockKeys {
    bool num = false;
    bool caps = false;
    bool scroll = false;
};

TLockKeys ReadLockKeys();
